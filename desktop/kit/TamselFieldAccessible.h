#pragma once

class QLineEdit;

namespace pelmora {

// What a screen reader finds in a kit field's line edit: its text, caret, selection and edits, as
// Qt's own line edit gives them, but with the whole text as one run of (no) attributes. Qt's own
// answers every offset with an empty run, and Debian's reader, which reads a line by the runs it
// is made of, then leaves out the last character ("Orca check-u"). A password field's text is
// never given out, only its length in mask characters as the value.
void makeFieldAccessible(QLineEdit* edit);

}  // namespace pelmora

#include "platform/json/JsonWriter.h"

namespace pelmora {

// A record with every field left out still writes an object, never null.
JsonWriter::JsonWriter() : object_(OrderedJson::object()) {}

}  // namespace pelmora

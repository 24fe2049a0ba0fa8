#include "desktop/kit/TamselAvatar.h"
#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCheckbox.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselProgressBar.h"
#include "desktop/kit/TamselRadio.h"
#include "desktop/kit/TamselSegmentedControl.h"
#include "desktop/kit/TamselToggle.h"
#include "desktop/kit/Tamsel.h"
#include "tests/kit/KitTestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pelmora {
namespace {

struct RoleCase {
    const char* name;
    std::function<QWidget*()> make;
    QAccessible::Role role;
    const char* label;
};

class KitAccessibilityTest : public ::testing::TestWithParam<RoleCase> {};

TEST_P(KitAccessibilityTest, ExposesRoleAndName)
{
    const RoleCase& c = GetParam();
    std::unique_ptr<QWidget> widget(c.make());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget.get());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), c.role);
    EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(c.label));
}

INSTANTIATE_TEST_SUITE_P(
    Kit, KitAccessibilityTest,
    ::testing::Values(
        RoleCase{"button", [] { return new TamselButton(QStringLiteral("Save"), TamselButtonVariant::primary,
                                                       TamselSize::regular, false); },
                 QAccessible::Button, "Save"},
        RoleCase{"label", [] { return new TamselLabel(QStringLiteral("Hello"), TamselFont::system(15), Tamsel::ink()); },
                 QAccessible::StaticText, "Hello"},
        RoleCase{"toggle", [] { return new TamselToggle(false); }, QAccessible::CheckBox, ""},
        RoleCase{"checkbox", [] { return new TamselCheckbox(true, QStringLiteral("Done")); }, QAccessible::CheckBox, "Done"},
        RoleCase{"radio", [] { return new TamselRadio(false, QStringLiteral("Weekly")); }, QAccessible::RadioButton, "Weekly"},
        RoleCase{"segments", [] { return new TamselSegmentedControl({QStringLiteral("A"), QStringLiteral("B")}, 1); },
                 QAccessible::PageTabList, "A, B"},
        RoleCase{"row", [] { return new TamselListRow(QStringLiteral("Milk")); }, QAccessible::ListItem, "Milk"},
        RoleCase{"banner", [] { return new TamselBanner(TamselBanner::Status::danger, QStringLiteral("Failed")); },
                 QAccessible::AlertMessage, "Failed"},
        RoleCase{"progress", [] { return new TamselProgressBar(0.25); }, QAccessible::ProgressBar, ""},
        RoleCase{"avatar", [] { return new TamselAvatar(QStringLiteral("ada"), 30); }, QAccessible::Graphic, "A"}),
    [](const ::testing::TestParamInfo<RoleCase>& info) { return std::string(info.param.name); });

TEST(KitAccessibilityTest, OwnerNameWinsAndObjectNameIdentifies)
{
    TamselToggle toggle(false);
    toggle.setAccessibleName(QStringLiteral("All day"));
    toggle.setObjectName(QStringLiteral("event.allDay"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&toggle);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("All day"));
    EXPECT_EQ(face->object()->objectName(), QStringLiteral("event.allDay"));
}

TEST(KitAccessibilityTest, PressActionClicksOnlyEnabledButtons)
{
    int clicks = 0;
    TamselButton button(QStringLiteral("Save"), TamselButtonVariant::primary, TamselSize::regular, false,
                        [&clicks] { ++clicks; });
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(&button)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    button.setEnabled(false);
    EXPECT_FALSE(button.accessiblePress());
    EXPECT_EQ(clicks, 1);
}

TEST(KitAccessibilityTest, ToggleReportsItsCheckedState)
{
    TamselToggle toggle(false);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&toggle);
    EXPECT_TRUE(face->state().checkable);
    EXPECT_FALSE(face->state().checked);
    face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(face->state().checked);
}

} // namespace
} // namespace pelmora

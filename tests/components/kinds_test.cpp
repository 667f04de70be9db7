// The package's description of its control kinds, by which programs that
// load the package (the tool) know bound controls, against what the
// transfer does with each kind's controls.
#include <span>

#include "fixture.h"

namespace components_test {
namespace {

std::span<const Regctrls::TControlKindInfo> Kinds() {
  std::size_t count = 0;
  const Regctrls::TControlKindInfo* kinds = Regctrls_ControlKinds(&count);
  return {kinds, count};
}

class KindsTest : public BindingTest {
 protected:
  // A control of the kind's class, bound to the item named after its class
  // and able to hold any value of its kind: a speed button in a group of
  // its own that may go up, a radio group with three items.
  vcl::TComponent& Make(const Regctrls::TControlKindInfo& kind) {
    vcl::TComponent& c = *kind.control_class->Create(&form_);
    vcl::SetPropValue(c, "Section", std::string("Kinds"));
    vcl::SetPropValue(c, "Item", kind.control_class->Name());
    vcl::SetPropValue(c, "IniSource", static_cast<vcl::TComponent*>(source_));
    if (c.ClassType().FindProperty("GroupIndex")) {
      vcl::SetPropValue(c, "GroupIndex", std::int32_t{1});
      vcl::SetPropValue(c, "AllowAllUp", true);
    }
    if (c.ClassType().FindProperty("Items"))
      vcl::SetPropValue(c, "Items", std::vector<std::string>{"a", "b", "c"});
    return c;
  }
  Regctrls::TIniSource* source_ = MakeSource();
};

// Each value goes to the store as the description says and comes back
// through the property it names.
TEST_F(KindsTest, DescriptionNamesWhatTheTransferStoresAndWhereItReads) {
  ASSERT_FALSE(Kinds().empty());
  for (const Regctrls::TControlKindInfo& kind : Kinds()) {
    const std::string item = kind.control_class->Name();
    SCOPED_TRACE(item);
    vcl::TComponent& c = Make(kind);
    switch (kind.value_kind) {
      case Regctrls::TValueKind::State:
        for (bool on : {true, false}) {
          vcl::SetPropValue(c, kind.value_property, on);
          source_->WriteValue(&c);
          EXPECT_EQ(Hive().ReadString("Kinds", item, ""), on ? kind.on_keyword : kind.off_keyword);
          Hive().WriteString("Kinds", item, on ? kind.off_keyword : kind.on_keyword);
          source_->ReadValue(&c);
          EXPECT_EQ(std::get<bool>(vcl::GetPropValue(c, kind.value_property)), !on);
        }
        break;
      case Regctrls::TValueKind::Text:
        vcl::SetPropValue(c, kind.value_property, std::string("abc"));
        source_->WriteValue(&c);
        EXPECT_EQ(Hive().ReadString("Kinds", item, ""), "abc");
        Hive().WriteString("Kinds", item, "xyz");
        source_->ReadValue(&c);
        EXPECT_EQ(std::get<std::string>(vcl::GetPropValue(c, kind.value_property)), "xyz");
        EXPECT_EQ(kind.on_keyword, nullptr);
        break;
      case Regctrls::TValueKind::Index:
        vcl::SetPropValue(c, kind.value_property, std::int32_t{2});
        source_->WriteValue(&c);
        EXPECT_EQ(Hive().ReadInteger("Kinds", item, -7), 2);
        Hive().WriteInteger("Kinds", item, 1);
        source_->ReadValue(&c);
        EXPECT_EQ(std::get<std::int32_t>(vcl::GetPropValue(c, kind.value_property)), 1);
        EXPECT_EQ(kind.on_keyword, nullptr);
        break;
    }
  }
}

}  // namespace
}  // namespace components_test

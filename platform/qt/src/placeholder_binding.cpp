// A stand-in (TPlaceholder, a control of a class this program does not
// have) as a frame that names the class and shows the caption its object
// gave, so that it is seen where the form puts it; known controls inside it
// show above it as in any container.
#include <QStringDecoder>

#include <optional>
#include <utility>

#include "bindings.h"
#include "placeholder_widget.h"
#include "text.h"
#include "typed_binding.h"
#include "vcl/formtext.h"
#include "vcl/streaming.h"
#include "vcl/sysutils.h"

namespace vcl::qt {

namespace {

// A kept line's value of kind `kind`, or nothing.
std::optional<vcl::TFormValue> KeptValue(const vcl::TComponent& component, const std::string& name,
                                         vcl::TFormValueKind kind) {
  for (const vcl::TFormLine& line : vcl::KeptFormLines(component)) {
    if (!vcl::SameText(line.name, name)) continue;
    try {
      vcl::TFormValue value = vcl::ParseFormValue(line.text);
      if (value.kind == kind) return value;
    } catch (const vcl::Exception&) {  // NOLINT(bugprone-empty-catch): a line that is no value
    }
  }
  return std::nullopt;
}

// A kept string's bytes: UTF-8 when they are, else taken one byte to a
// character.
QString KeptText(const std::string& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

class PlaceholderBinding : public TypedBinding<vcl::TPlaceholder, PlaceholderWidget> {
 public:
  PlaceholderBinding(FormBinding& form, vcl::TPlaceholder& placeholder, QWidget* parent)
      : TypedBinding(form, placeholder, parent) {}

 protected:
  void Apply(vcl::TControlChange change) override {
    if (change == vcl::TControlChange::Caption) {
      const std::optional<vcl::TFormValue> caption =
          KeptValue(Model(), "Caption", vcl::TFormValueKind::String);
      View()->SetText(ToQString(Model().FormClassName()),
                      caption ? LabelText(FromQString(KeptText(caption->text))) : QString());
    } else {
      ControlBinding::Apply(change);
    }
  }

  bool FillsBackground() const override { return false; }  // the frame has a fill of its own

 public:
  // A stand-in keeps Align and Anchors as lines of its object; they place
  // it as they would place the control it stands for.
  LayoutAlign Alignment() const override {
    const std::optional<vcl::TFormValue> align =
        KeptValue(Model(), "Align", vcl::TFormValueKind::Identifier);
    if (!align) return ControlBinding::Alignment();
    static constexpr std::pair<const char*, LayoutAlign> kNames[] = {
        {"alTop", LayoutAlign::Top},       {"alBottom", LayoutAlign::Bottom},
        {"alLeft", LayoutAlign::Left},     {"alRight", LayoutAlign::Right},
        {"alClient", LayoutAlign::Client}, {"alCustom", LayoutAlign::Custom}};
    for (const auto& [name, value] : kNames)
      if (vcl::SameText(align->text, name)) return value;
    return LayoutAlign::None;
  }

  LayoutAnchors Anchoring() const override {
    const std::optional<vcl::TFormValue> anchors =
        KeptValue(Model(), "Anchors", vcl::TFormValueKind::Set);
    if (!anchors) return ControlBinding::Anchoring();
    LayoutAnchors kept{false, false, false, false};
    for (const vcl::TFormValue& element : anchors->elements) {
      kept.left = kept.left || vcl::SameText(element.text, "akLeft");
      kept.top = kept.top || vcl::SameText(element.text, "akTop");
      kept.right = kept.right || vcl::SameText(element.text, "akRight");
      kept.bottom = kept.bottom || vcl::SameText(element.text, "akBottom");
    }
    return kept;
  }
};

}  // namespace

std::unique_ptr<ControlBinding> BindPlaceholder(FormBinding& form, vcl::TPlaceholder& placeholder,
                                                QWidget* parent) {
  return std::make_unique<PlaceholderBinding>(form, placeholder, parent);
}

}  // namespace vcl::qt

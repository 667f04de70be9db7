// Stand-ins for classes this program does not have.
//
// A form made by another application names that application's own form
// class as its root (TForm1) and often controls that no loaded package
// provides (TBitBtn, TTreeView). Loaded with TFormReadOptions::placeholders,
// such a root becomes a TPlaceholderForm and such a control a TPlaceholder:
// each keeps the class name the form gives, takes the lines that fit a
// property of its own and keeps every other line as read, so that
// WriteFormText writes the object back as it was read, while the known
// components inside it load and work as usual.
#pragma once

#include <string>
#include <vector>

#include "vcl/export.h"
#include "vcl/forms.h"
#include "vcl/formtext.h"

namespace vcl {

// What a stand-in knows of its object beyond what every component read from
// a form keeps (its lines, see KeptFormLines in vcl/streaming.h): the class
// name.
class VCL_API TPlaceholderData {
 public:
  explicit TPlaceholderData(std::string form_class_name);
  virtual ~TPlaceholderData();

  // The class name that the form gives and that the writer writes.
  const std::string& FormClassName() const { return form_class_name_; }

 private:
  std::string form_class_name_;
};

// A component of a class that no loaded module provides. It is a window
// control, so that the known controls the form places inside it keep their
// parent; it takes the control properties it publishes itself (Left, Top,
// Width, Height, Enabled, Visible and the others every control publishes
// first: Tag, Cursor, Hint, ...) and keeps every other line as read; a
// bound of 0 that the file did not give is not written. Form files cannot
// name TPlaceholder: it is made only by the form reader.
class VCL_API TPlaceholder : public TWinControl, public TPlaceholderData {
  VCL_CLASS(TPlaceholder)

 public:
  TPlaceholder(TComponent* owner, std::string form_class_name);

 protected:
  bool StoresZeroBounds() const override { return false; }
};

// The root of a form whose class is unknown (an application's own form
// class): a TForm that keeps its class name and the lines TForm does not
// take.
class VCL_API TPlaceholderForm : public TForm, public TPlaceholderData {
  VCL_CLASS(TPlaceholderForm)

 public:
  TPlaceholderForm(TComponent* owner, std::string form_class_name);
};

}  // namespace vcl

// The bindings there are, one maker per kind of control; see vcl/qtform.h
// for which widget each kind gets.
#pragma once

#include <memory>

#include "control_binding.h"
#include "vcl/buttons.h"
#include "vcl/comctrls.h"
#include "vcl/controls.h"
#include "vcl/extctrls.h"
#include "vcl/graphctrls.h"
#include "vcl/listctrls.h"
#include "vcl/placeholder.h"
#include "vcl/stdctrls.h"

class QWidget;

namespace vcl::qt {

class FormBinding;
class WindowBinding;

// The form's own binding: a top-level window.
std::unique_ptr<WindowBinding> BindWindow(FormBinding& form, vcl::TWinControl& root);

// A control inside the form, its widget a child of `parent`: the first kind
// below that the control's class fits.
std::unique_ptr<ControlBinding> BindControl(FormBinding& form, vcl::TControl& control,
                                            QWidget* parent);

// TEdit and TMaskEdit (edit_binding.cpp).
std::unique_ptr<ControlBinding> BindEdit(FormBinding& form, vcl::TEdit& edit, QWidget* parent);
std::unique_ptr<ControlBinding> BindCheckBox(FormBinding& form, vcl::TCheckBox& box,
                                             QWidget* parent);
std::unique_ptr<ControlBinding> BindRadioButton(FormBinding& form, vcl::TRadioButton& button,
                                                QWidget* parent);
std::unique_ptr<ControlBinding> BindRadioGroup(FormBinding& form, vcl::TRadioGroup& group,
                                               QWidget* parent);
std::unique_ptr<ControlBinding> BindSpeedButton(FormBinding& form, vcl::TSpeedButton& button,
                                                QWidget* parent);
std::unique_ptr<ControlBinding> BindButton(FormBinding& form, vcl::TButton& button,
                                           QWidget* parent);
std::unique_ptr<ControlBinding> BindLabel(FormBinding& form, vcl::TLabel& label, QWidget* parent);
// TGroupBox, TPanel and any other control (container_bindings.cpp).
std::unique_ptr<ControlBinding> BindGroupBox(FormBinding& form, vcl::TGroupBox& box,
                                             QWidget* parent);
std::unique_ptr<ControlBinding> BindPanel(FormBinding& form, vcl::TPanel& panel, QWidget* parent);
// TComboBox, TListBox, TMemo and TStaticText (list_bindings.cpp).
std::unique_ptr<ControlBinding> BindComboBox(FormBinding& form, vcl::TComboBox& box,
                                             QWidget* parent);
std::unique_ptr<ControlBinding> BindListBox(FormBinding& form, vcl::TListBox& box, QWidget* parent);
std::unique_ptr<ControlBinding> BindMemo(FormBinding& form, vcl::TMemo& memo, QWidget* parent);
std::unique_ptr<ControlBinding> BindStaticText(FormBinding& form, vcl::TStaticText& text,
                                               QWidget* parent);
// TPageControl, TTabSheet, TProgressBar and TScrollBox (common_bindings.cpp).
std::unique_ptr<ControlBinding> BindPageControl(FormBinding& form, vcl::TPageControl& pages,
                                                QWidget* parent);
std::unique_ptr<ControlBinding> BindTabSheet(FormBinding& form, vcl::TTabSheet& sheet,
                                             QWidget* parent);
std::unique_ptr<ControlBinding> BindProgressBar(FormBinding& form, vcl::TProgressBar& bar,
                                                QWidget* parent);
std::unique_ptr<ControlBinding> BindScrollBox(FormBinding& form, vcl::TScrollBox& box,
                                              QWidget* parent);
// TBevel, TShape, TImage and TSplitter (graphic_bindings.cpp).
std::unique_ptr<ControlBinding> BindBevel(FormBinding& form, vcl::TBevel& bevel, QWidget* parent);
std::unique_ptr<ControlBinding> BindShape(FormBinding& form, vcl::TShape& shape, QWidget* parent);
std::unique_ptr<ControlBinding> BindImage(FormBinding& form, vcl::TImage& image, QWidget* parent);
std::unique_ptr<ControlBinding> BindSplitter(FormBinding& form, vcl::TSplitter& splitter,
                                             QWidget* parent);
// A stand-in for a class this program does not have (placeholder_binding.cpp).
std::unique_ptr<ControlBinding> BindPlaceholder(FormBinding& form, vcl::TPlaceholder& placeholder,
                                                QWidget* parent);
std::unique_ptr<ControlBinding> BindPlain(FormBinding& form, vcl::TControl& control,
                                          QWidget* parent);

}  // namespace vcl::qt

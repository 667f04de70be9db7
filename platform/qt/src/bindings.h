// The bindings there are, one maker per kind of control; see vcl/qtform.h
// for which widget each kind gets.
#pragma once

#include <memory>

#include "control_binding.h"
#include "vcl/buttons.h"
#include "vcl/controls.h"
#include "vcl/extctrls.h"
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
// A stand-in for a class this program does not have (placeholder_binding.cpp).
std::unique_ptr<ControlBinding> BindPlaceholder(FormBinding& form, vcl::TPlaceholder& placeholder,
                                                QWidget* parent);
std::unique_ptr<ControlBinding> BindPlain(FormBinding& form, vcl::TControl& control,
                                          QWidget* parent);

}  // namespace vcl::qt

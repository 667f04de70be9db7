// The pictures of classes: one per kind of control the framework has and
// one for the package's data sources, drawn rather than loaded, since the
// packages bring no images of their classes. The palette's buttons and the
// icons of components that are no controls show the same picture.
#pragma once

#include <QPixmap>

#include <vcl/classes.h>
#include <vcl/component.h>

#include <string>

namespace inicontrols::designer {

// The picture of `cls` at `size` pixels square.
QPixmap ClassIcon(const vcl::TClassInfo& cls, int size);
// The picture of a component: its class's, or for a stand-in a picture
// with the initials of the class the form names.
QPixmap ClassIcon(const vcl::TComponent& component, int size);
// The class a person knows a component by: the form's class name for a
// stand-in (TPlaceholder stands in for it), else the component's own.
std::string ShownClassName(const vcl::TComponent& component);

}  // namespace inicontrols::designer

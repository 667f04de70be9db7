// Calling TIniSource's ReadValues and WriteValues without linking the
// package.
//
// The tool links vcl40 only, so that the component classes it meets are the
// ones of the package it loaded. It reaches them through their class
// metadata: properties to show and assign, and the published methods
// ReadValues and WriteValues to load and save the values.
#pragma once

#include <vcl/component.h>

namespace inicontrols {

class SourceMethods {
 public:
  SourceMethods() = delete;

  // Whether the component is a TIniSource (or of a class derived from it),
  // judged by its class metadata.
  static bool IsSource(const vcl::TComponent& component);

  // source->ReadValues() / source->WriteValues() through the published
  // methods of its class. Raises ToolError when the class publishes no such
  // method; what the method raises reaches the caller.
  static void ReadValues(vcl::TComponent& source);
  static void WriteValues(vcl::TComponent& source);
};

}  // namespace inicontrols

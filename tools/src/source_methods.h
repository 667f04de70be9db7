// Calling TIniSource's ReadValues and WriteValues without linking the
// package.
//
// The tool links vcl40 only, so that the component classes it meets are the
// ones of the package it loaded. Properties are reached through class
// metadata, but ReadValues and WriteValues are plain methods: they are taken
// from the loaded package by their exported symbols. A method of a class with
// single inheritance takes its object as the one argument; the symbols are
// looked up once, and a package that lacks them is reported, never called.
#pragma once

#include <vcl/component.h>

#include <string>

namespace inicontrols {

class SourceMethods {
 public:
  // Looks the methods up in the loaded package file `packagePath`. Raises
  // ToolError naming the package and the missing symbol.
  explicit SourceMethods(const std::string& packagePath);
  ~SourceMethods();
  SourceMethods(const SourceMethods&) = delete;
  SourceMethods& operator=(const SourceMethods&) = delete;

  // Whether the component is a TIniSource (or of a class derived from it),
  // judged by its class metadata.
  static bool IsSource(const vcl::TComponent& component);

  // source->ReadValues() / source->WriteValues(); `source` must be a
  // TIniSource (see IsSource). What the method raises reaches the caller.
  void ReadValues(vcl::TComponent& source) const;
  void WriteValues(vcl::TComponent& source) const;

 private:
  using Method = void (*)(vcl::TComponent*);
  void* library_ = nullptr;  // a reference on the loaded package, from dlopen
  Method read_ = nullptr;
  Method write_ = nullptr;
};

}  // namespace inicontrols

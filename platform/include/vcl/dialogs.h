// The common file dialogs: components without a control that remember what a
// file dialog is to show. A form here runs no code, so nothing opens them;
// they load, show as icons in a designer and save.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/component.h"
#include "vcl/export.h"
#include "vcl/set.h"

namespace vcl {

// The framework's TOpenOption, in its order (a set's bits follow it).
enum TOpenOption : int {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing,
  ofDontAddToRecent,
  ofForceShowHidden,
};
using TOpenOptions = TSet<TOpenOption>;

// What every common dialog has.
class VCL_API TCommonDialog : public TComponent {
  VCL_CLASS(TCommonDialog)

 public:
  explicit TCommonDialog(TComponent* owner);

  std::int32_t GetHelpContext() const { return help_context_; }
  void SetHelpContext(std::int32_t value) { help_context_ = value; }
  std::int32_t GetTag() const { return tag_; }
  void SetTag(std::int32_t value) { tag_ = value; }

 private:
  std::int32_t help_context_ = 0;
  std::int32_t tag_ = 0;
};

// A dialog that asks for a file to open.
class VCL_API TOpenDialog : public TCommonDialog {
  VCL_CLASS(TOpenDialog)

 public:
  explicit TOpenDialog(TComponent* owner);

  const std::string& GetDefaultExt() const { return default_ext_; }
  void SetDefaultExt(const std::string& value) { default_ext_ = value; }
  const std::string& GetFileName() const { return file_name_; }
  void SetFileName(const std::string& value) { file_name_ = value; }
  // "Text files (*.txt)|*.txt|All files (*.*)|*.*": name and pattern pairs.
  const std::string& GetFilter() const { return filter_; }
  void SetFilter(const std::string& value) { filter_ = value; }
  // The pair of Filter shown first, counted from 1.
  std::int32_t GetFilterIndex() const { return filter_index_; }
  void SetFilterIndex(std::int32_t value) { filter_index_ = value; }
  const std::string& GetInitialDir() const { return initial_dir_; }
  void SetInitialDir(const std::string& value) { initial_dir_ = value; }
  TOpenOptions GetOptions() const { return options_; }
  void SetOptions(TOpenOptions value) { options_ = value; }
  const std::string& GetTitle() const { return title_; }
  void SetTitle(const std::string& value) { title_ = value; }

  // The options a new dialog has.
  static constexpr TOpenOptions kDefaultOptions{ofHideReadOnly, ofEnableSizing};

 private:
  std::string default_ext_;
  std::string file_name_;
  std::string filter_;
  std::int32_t filter_index_ = 1;
  std::string initial_dir_;
  TOpenOptions options_ = kDefaultOptions;
  std::string title_;
};

// A dialog that asks where to save a file.
class VCL_API TSaveDialog : public TOpenDialog {
  VCL_CLASS(TSaveDialog)

 public:
  explicit TSaveDialog(TComponent* owner);
};

}  // namespace vcl

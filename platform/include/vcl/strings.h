// TStrings and TStringList: lines of text, each with an optional object.
#pragma once

#include <string>
#include <vector>

#include "vcl/export.h"
#include "vcl/object.h"

namespace vcl {

// A list of strings, each carrying an object pointer that the list does not
// own. Indexes out of range raise EStringListError naming the index and the
// count.
class VCL_API TStrings : public TPersistent {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override;

  virtual int GetCount() const = 0;
  virtual const std::string& Get(int index) const = 0;
  virtual void Put(int index, const std::string& text) = 0;
  virtual TObject* GetObject(int index) const = 0;
  virtual void PutObject(int index, TObject* object) = 0;
  virtual void InsertObject(int index, const std::string& text, TObject* object) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  // Appends and returns the new line's index.
  int Add(const std::string& text);
  int AddObject(const std::string& text, TObject* object);
  void Insert(int index, const std::string& text);
  // Index of the first line equal to `text` (case-insensitive), or -1.
  int IndexOf(const std::string& text) const;
  // Index of the first line carrying `object`, or -1.
  int IndexOfObject(const TObject* object) const;

  // All lines, each ended by a line break.
  std::string GetText() const;
  // Replaces the lines by those of `text`, split at CR LF, LF or CR.
  void SetText(const std::string& text);
  std::vector<std::string> ToVector() const;

  // Copies the lines and objects of another TStrings.
  void Assign(const TPersistent& source) override;

  // Runs after each change of the lines.
  void SetOnChange(TNotifyEvent handler) { on_change_ = std::move(handler); }

 protected:
  void Changed();
  [[noreturn]] void IndexError(int index) const;

 private:
  TNotifyEvent on_change_;
};

class VCL_API TStringList : public TStrings {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override;

  int GetCount() const override { return static_cast<int>(items_.size()); }
  const std::string& Get(int index) const override;
  void Put(int index, const std::string& text) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* object) override;
  void InsertObject(int index, const std::string& text, TObject* object) override;
  void Delete(int index) override;
  void Clear() override;

 private:
  struct Entry {
    std::string text;
    TObject* object = nullptr;
  };
  void CheckIndex(int index) const;
  std::vector<Entry> items_;
};

}  // namespace vcl

// Component classes the form tests load and write. They record what the
// loader does to them (creation, setters, parent, Loaded) in one shared log
// and count how many of them are alive, so a test can see the order of
// events and that a failed load leaves nothing behind.
#pragma once

#include <string>
#include <vector>

#include "vcl/vcl.h"

namespace probes {

enum TShade { shLight, shDark, shMedium };
enum TFlag { flA, flB, flC };
using TFlags = vcl::TSet<TFlag>;

// What happened, in order: "create TProbe", "parent Box<-Form",
// "set Edit.Caption", "ref Edit.Peer", "loaded Edit", ...
std::vector<std::string>& Log();
// Probe components alive now.
int& Live();

// Every property kind, a parent component, and logging of all of it.
class TProbe : public vcl::TComponent {
  VCL_CLASS(TProbe)
 public:
  explicit TProbe(vcl::TComponent* owner);
  ~TProbe() override;

  std::string GetCaption() const { return caption_; }
  void SetCaption(const std::string& v);
  std::int32_t GetCount() const { return count_; }
  void SetCount(std::int32_t v);
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool v);
  TShade GetShade() const { return shade_; }
  void SetShade(TShade v);
  TFlags GetFlags() const { return flags_; }
  void SetFlags(TFlags v);
  vcl::TStrings& GetLines() { return lines_; }
  TProbe* GetPeer() const { return peer_; }
  void SetPeer(TProbe* v);
  vcl::TComponent* GetLink() const { return link_; }
  void SetLink(vcl::TComponent* v);
  // Raises EPropertyError for a negative value.
  std::int32_t GetLimit() const { return limit_; }
  void SetLimit(std::int32_t v);
  // Makes Loaded() raise.
  bool GetFailLoaded() const { return fail_loaded_; }
  void SetFailLoaded(bool v) { fail_loaded_ = v; }

  vcl::TComponent* GetParentComponent() const override { return parent_.Get(); }
  void SetParentComponent(vcl::TComponent* parent) override;
  void Loaded() override;

  // State seen at construction and by the last setter.
  bool designing_at_construction = false;
  bool loading_in_setter = false;
  bool reading_in_setter = false;
  // Components the root owned when Peer was assigned.
  int components_at_peer = -1;

 private:
  void Note(const std::string& what);

  std::string caption_;
  std::int32_t count_ = 0;
  bool enabled_ = true;
  TShade shade_ = shLight;
  TFlags flags_;
  vcl::TStringList lines_;
  TProbe* peer_ = nullptr;
  vcl::TComponent* link_ = nullptr;
  std::int32_t limit_ = 0;
  bool fail_loaded_ = false;
  vcl::TWeakRef<vcl::TComponent> parent_;
};

// A probe that leaves SetParentComponent to the base: it has no parent.
class TPlainProbe : public vcl::TComponent {
  VCL_CLASS(TPlainProbe)
 public:
  explicit TPlainProbe(vcl::TComponent* owner);
  ~TPlainProbe() override;
  std::string GetTag() const { return tag_; }
  void SetTag(const std::string& v) { tag_ = v; }

 private:
  std::string tag_;
};

// Its constructor raises vcl::EComponentError.
class TFailingProbe : public vcl::TComponent {
  VCL_CLASS(TFailingProbe)
 public:
  explicit TFailingProbe(vcl::TComponent* owner);
};

// Registered, but abstract: a form cannot create it.
class TAbstractProbe : public vcl::TComponent {
  VCL_CLASS(TAbstractProbe)
 public:
  using vcl::TComponent::TComponent;
  virtual void Pure() = 0;
};

}  // namespace probes

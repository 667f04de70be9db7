/*
 * Rebuilds, in memory, the files a recorded program worked on, and writes out what would be left
 * of them at a chosen sync. Replay's constructor loads the record into a list of events and notes
 * where the syncs stand. Crash then starts a fresh Model from the tree taken before the run,
 * applies the events up to the chosen point in recorded order, and writes the durable half of the
 * model to disk. Since the Model is local to the call, crash points can be asked for in any order.
 */
#include "crash_recorder/crash_replay.h"

#include <fcntl.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "crash_recorder/record.h"

namespace crash_recorder {

namespace fs = std::filesystem;

namespace {

// A file or folder as the model has it: what a reader sees now, and what
// survives a crash.
struct Node {
  bool folder = false;
  std::string data, durable;
  // The values are indices into Model::nodes_. A rename only moves an index, and a node that has
  // lost its name can still be written through an open descriptor.
  std::map<std::string, std::size_t> names, durable_names;
};

class Model {
 public:
  Model(const std::string& root, const Tree& before) : root_(root) {
    nodes_.push_back(std::make_unique<Node>());
    nodes_[0]->folder = true;
    // Folders must come with parents before children, because Add throws when the parent is not
    // there yet. TakeTree lists them that way, and files follow once all folders exist.
    for (const std::string& folder : before.folders) Add(folder, true);
    for (const auto& [path, contents] : before.files) {
      Node& node = *nodes_[Add(path, false)];
      node.data = node.durable = contents;
    }
    // Done last, when the names are complete, so that the whole starting tree counts as already
    // synced.
    for (auto& node : nodes_) node->durable_names = node->names;
  }

  void Apply(int kind, int fd, long long number, const std::string& bytes) {
    switch (static_cast<Kind>(kind)) {
      case Kind::kOpen: {
        std::size_t node = Find(bytes);
        // A name the model does not know was created by this open. O_DIRECTORY tells whether the
        // new node is a folder, which later decides what a sync of it keeps.
        if (node == kNone) node = Add(Relative(bytes), (number & O_DIRECTORY) != 0);
        // Cuts the visible contents and leaves the durable ones. If "abc" was synced and the file
        // is then reopened with O_TRUNC, a crash before the next sync still gives "abc".
        if ((number & O_TRUNC) != 0) nodes_[node]->data.clear();
        fds_[fd] = node;
        break;
      }
      case Kind::kClose:
        fds_.erase(fd);
        break;
      case Kind::kWrite: {
        std::string& data = At(fd).data;
        const auto at = static_cast<std::size_t>(number);
        // Writing past the end fills the gap with zero bytes, as a sparse file reads. With 3 bytes
        // present, 2 bytes at offset 5 grow the data to 7 and leave bytes 3 and 4 zero.
        if (data.size() < at + bytes.size()) data.resize(at + bytes.size(), '\0');
        data.replace(at, bytes.size(), bytes);
        break;
      }
      case Kind::kTruncate:
        At(fd).data.resize(static_cast<std::size_t>(number), '\0');
        break;
      case Kind::kSync: {
        Node& node = At(fd);
        // Syncing a folder keeps its list of names but not the contents of the files in it, and
        // syncing a file does not keep its name. A new file needs both to survive whole.
        if (node.folder)
          node.durable_names = node.names;
        else
          node.durable = node.data;
        break;
      }
      case Kind::kMakeFolder:
        Add(Relative(bytes), true);
        break;
      case Kind::kUnlink: {
        const auto [parent, name] = Parent(Relative(bytes));
        if (parent != kNone) nodes_[parent]->names.erase(name);
        break;
      }
      case Kind::kRename: {
        const std::size_t nul = bytes.find('\0');
        const auto [from_parent, from_name] = Parent(Relative(bytes.substr(0, nul)));
        const auto [to_parent, to_name] = Parent(Relative(bytes.substr(nul + 1)));
        if (from_parent == kNone || to_parent == kNone) break;
        auto found = nodes_[from_parent]->names.find(from_name);
        if (found == nodes_[from_parent]->names.end()) break;
        const std::size_t node = found->second;
        // The node itself stays as it is, so its synced contents travel with it. A file already
        // under the new name loses that name, while both folders keep their old durable names
        // until they are synced.
        nodes_[from_parent]->names.erase(found);
        nodes_[to_parent]->names[to_name] = node;
        break;
      }
      case Kind::kMark:
        break;
    }
  }

  void WriteDurable(const fs::path& into) const { Write(0, into); }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::string Relative(const std::string& path) const {
    // The root itself becomes the empty path. With root "/t/a", the path "/t/a/b/c" becomes "b/c",
    // the extra 1 skipping the slash, so the root has to be given without a slash at its end.
    if (path.size() <= root_.size()) return "";
    return path.substr(root_.size() + 1);
  }

  // The parent folder of a relative path, by the names seen now, and the
  // last name.
  std::pair<std::size_t, std::string> Parent(const std::string& relative) const {
    std::size_t node = 0;
    std::string rest = relative;
    for (std::size_t slash; (slash = rest.find('/')) != std::string::npos;) {
      const auto found = nodes_[node]->names.find(rest.substr(0, slash));
      if (found == nodes_[node]->names.end()) return {kNone, ""};
      node = found->second;
      rest = rest.substr(slash + 1);
    }
    return {node, rest};
  }

  std::size_t Find(const std::string& path) const {
    const std::string relative = Relative(path);
    if (relative.empty()) return 0;
    const auto [parent, name] = Parent(relative);
    if (parent == kNone) return kNone;
    const auto found = nodes_[parent]->names.find(name);
    return found == nodes_[parent]->names.end() ? kNone : found->second;
  }

  std::size_t Add(const std::string& relative, bool folder) {
    const auto [parent, name] = Parent(relative);
    if (parent == kNone) throw std::runtime_error("the record names " + relative + " in no folder");
    nodes_.push_back(std::make_unique<Node>());
    nodes_.back()->folder = folder;
    nodes_[parent]->names[name] = nodes_.size() - 1;
    return nodes_.size() - 1;
  }

  Node& At(int fd) {
    const auto found = fds_.find(fd);
    if (found == fds_.end()) throw std::runtime_error("the record uses an unknown descriptor");
    return *nodes_[found->second];
  }

  void Write(std::size_t node, const fs::path& into) const {
    // Walks the durable names alone. A file whose folder was synced but which never was itself
    // comes out empty, and a new folder never synced comes out without entries.
    for (const auto& [name, child] : nodes_[node]->durable_names) {
      const Node& entry = *nodes_[child];
      if (entry.folder) {
        fs::create_directories(into / name);
        Write(child, into / name);
      } else {
        std::ofstream(into / name, std::ios::binary) << entry.durable;
      }
    }
  }

  std::string root_;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::map<int, std::size_t> fds_;
};

}  // namespace

Tree TakeTree(const fs::path& root) {
  Tree tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string relative = fs::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      tree.folders.push_back(relative);
    } else if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      tree.files[relative] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return tree;
}

Replay::Replay(const fs::path& trace, const fs::path& root, Tree before)
    : root_(root.string()), before_(std::move(before)) {
  std::ifstream in(trace, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the record " + trace.string());
  for (;;) {
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) break;
    Event event{header.kind, header.fd, header.number, std::string(header.size, '\0')};
    if (header.size > 0 && !in.read(event.bytes.data(), header.size))
      throw std::runtime_error("the record " + trace.string() + " is cut short");
    // Taken before the event is appended, so the size is the index this sync is about to get.
    if (static_cast<Kind>(header.kind) == Kind::kSync) syncs_.push_back(events_.size());
    events_.push_back(std::move(event));
  }
}

std::string Replay::Crash(std::size_t k, const fs::path& into) const {
  // The k-th sync is itself included, hence the + 1. With syncs at 4 and 9 among 12 events, k = 1
  // replays 5 events and k = 2 replays all 12.
  const std::size_t end = k == 0 ? 0 : k >= syncs_.size() ? events_.size() : syncs_[k - 1] + 1;
  Model model(root_, before_);
  std::string printed;
  for (std::size_t i = 0; i < end; ++i) {
    const Event& event = events_[i];
    if (static_cast<Kind>(event.kind) == Kind::kMark) printed += event.bytes;
    model.Apply(event.kind, event.fd, event.number, event.bytes);
  }
  // At the end of the program, nothing more becomes durable either: the
  // files it left are as their last syncs made them.
  fs::create_directories(into);
  model.WriteDurable(into);
  return printed;
}

}  // namespace crash_recorder

// The values of one key as a transaction reads them once, for the point
// reads that follow: every row's folded name and data in one buffer, found by
// binary search without a copy or an allocation per read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/value_conversion.h"

namespace vcl::store {

class KeyValues {
 public:
  // Appends a row: its folded name and its data, both copied. Rows must come
  // in folded-name order, bytewise, as a statement ordered by a blob column
  // gives them.
  void Add(std::string_view folded, const StoredData& data);
  // Room for `rows` rows of `bytes` bytes in all, so that Add need not grow
  // the buffers row by row: a walk's sections tend to be alike, so the hive
  // reserves what the key read before it holds (which wastes at most that
  // much, once).
  void Reserve(std::size_t rows, std::size_t bytes);
  std::size_t Rows() const { return rows_.size(); }
  std::size_t Bytes() const { return bytes_.size(); }

  // The data of the value `name`, compared as its folded name (ASCII letters
  // lowered) with the rows' folded names, bytewise as SQLite compares them;
  // its bytes stay valid while this is neither changed nor destroyed. Of
  // several rows of one name (only a table rebuilt by another program has
  // them), the first.
  std::optional<StoredData> Find(std::string_view name) const;

 private:
  struct Row {
    // The name's first 8 bytes, big-endian and padded with zeros, for the
    // search: rows whose heads differ are ordered by their heads, so most
    // steps compare one number, and names of up to 8 bytes compare in full
    // so. Only a longer name is kept in the buffer too, at `name_at`.
    std::uint64_t head;
    std::size_t name_at;
    std::size_t name_size;
    std::size_t data_at;
    std::size_t data_size;
    std::int64_t kind;
    std::int64_t number;
    bool is_number;
  };
  // The name of a row whose name is longer than its head.
  std::string_view Name(const Row& row) const {
    return std::string_view(bytes_).substr(row.name_at, row.name_size);
  }

  std::string bytes_;
  std::vector<Row> rows_;
};

}  // namespace vcl::store

// A save's fast path: the values a walk gave for a key that the key holds
// already as given are dropped before the statement that stores the rest.
#pragma once

#include <cstdint>

#include "store/connection.h"
#include "store/pending_values.h"

namespace vcl::store {

// Reads the values of the key `key_id` in one step and takes out of
// `pending` every row whose folded name the key holds with the same type
// and the same data, held in the form the store writes (an integer type, a
// blob or an integer), unless a row kept before it has the same name (the
// last row of a name is the one that counts). Raises SqliteError.
void DropStoredValues(Connection& connection, std::int64_t key_id, PendingValues& pending);

}  // namespace vcl::store

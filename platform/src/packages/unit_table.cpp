// InitializeUnits and FinalizeUnits: the work behind a package's Initialize
// and Finalize (see vcl/packagedef.h).
#include <exception>
#include <string>

#include "packages/packages_lock.h"
#include "vcl/exceptions.h"
#include "vcl/message.h"
#include "vcl/packagedef.h"

namespace vcl {

namespace {

// The result goes into error messages, so a unit with a null Name still yields printable text.
std::string UnitName(const TPackageUnitEntry& unit) {
  return unit.Name != nullptr ? unit.Name : "(unnamed)";
}

// Rethrows the stored exception to get at its text; `error` must not be null.
std::string Reason(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception that is no std::exception";
  }
}

// Runs the Final routines of units [0, count), last first; the first error.
std::exception_ptr RunFinals(const TPackageInfoTable& table, std::int32_t count,
                             std::string& failed_unit) {
  std::exception_ptr first;
  for (std::int32_t i = count - 1; i >= 0; --i) {
    const TPackageUnitEntry& unit = table.Units[i];
    if (unit.Final == nullptr) continue;
    try {
      unit.Final();
    } catch (...) {
      // A Final that throws does not stop the loop: the remaining units are still finalized, and
      // later errors are dropped.
      if (!first) {
        first = std::current_exception();
        failed_unit = UnitName(unit);
      }
    }
  }
  return first;
}

}  // namespace

namespace packages {
std::recursive_mutex& PackagesMutex() {
  // Recursive, so an Init or Final may itself initialize or finalize a package on the same thread
  // without deadlock.
  static std::recursive_mutex mutex;
  return mutex;
}
}  // namespace packages

void InitializeUnits(const TPackageInfoTable& table, TPackageInitState& state) {
  std::lock_guard lock(packages::PackagesMutex());
  // Counted before any Init runs, so a nested call with the same state returns here instead of
  // running the units twice.
  if (state.Count++ > 0) return;
  for (std::int32_t i = 0; i < table.UnitCount; ++i) {
    const TPackageUnitEntry& unit = table.Units[i];
    if (unit.Init == nullptr) continue;
    try {
      unit.Init();
    } catch (...) {
      std::string why = Reason(std::current_exception());
      std::string ignored;
      // If unit 2 throws, the Finals of units 1 and 0 run, but not its own.
      RunFinals(table, i, ignored);  // the error of the Init is the one to report
      // Lets a later call start again from the first unit.
      state.Count = 0;
      throw EPackageError(NestedMessage("initialize the unit " + UnitName(unit), why,
                                        "the unit " + UnitName(unit) + " did not initialize"));
    }
  }
}

void FinalizeUnits(const TPackageInfoTable& table, TPackageInitState& state) {
  std::lock_guard lock(packages::PackagesMutex());
  // With Count at 2, the first call only lowers it to 1 and the second runs the Finals; a further
  // call does nothing.
  if (state.Count == 0 || --state.Count > 0) return;
  std::string failed_unit;
  if (std::exception_ptr error = RunFinals(table, table.UnitCount, failed_unit))
    throw EPackageError(NestedMessage("finalize the unit " + failed_unit, Reason(error),
                                      "the unit " + failed_unit + " did not finalize"));
}

}  // namespace vcl

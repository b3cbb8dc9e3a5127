#pragma once

// The process-wide objects under the names the core uses for them. Each is
// an accessor onto the current owner (app/Process.h), not a variable: it
// reads like the pointer it stands for (pxk->..., if (!cfg), passing pxk
// where a PXK* is wanted) and is null while its object does not exist or no
// owner does. Nothing assigns them; objects are made, replaced and ended
// through the owner.

#include "app/Process.h"

template <typename T, T* (Process::*Get)() const>
class Process_Object {
 public:
  T* get() const {
    const Process* process = Process::current();
    return process ? (process->*Get)() : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }
};

inline constexpr Process_Object<Config_Store, &Process::config> cfg{};
inline constexpr Process_Object<PXK, &Process::device> pxk{};
inline constexpr Process_Object<Midi_Link, &Process::transport> midi{};
inline constexpr Process_Object<Scheduler, &Process::scheduler> scheduler{};

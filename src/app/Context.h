#pragma once

// The process-wide objects under the names the core uses for them. Each is
// an accessor onto the current owner (app/Process.h), not a variable: it
// reads like the pointer it stands for (pxk->..., if (!cfg), passing pxk
// where a PXK* is wanted) and is null while its object does not exist or no
// owner does. Nothing assigns them; objects are made, replaced and ended
// through the owner.

#include "app/Process.h"

// The pointer-like face both kinds of accessor share.
template <typename T, typename Access>
class Pointer_Face {
 public:
  T* operator->() const { return pointer(); }
  T& operator*() const { return *pointer(); }
  operator T*() const { return pointer(); }

 private:
  T* pointer() const { return static_cast<const Access*>(this)->get(); }
};

// An object the owner holds (or made).
template <typename T, T* (Process::*Get)() const>
class Process_Object : public Pointer_Face<T, Process_Object<T, Get>> {
 public:
  T* get() const {
    const Process* process = Process::current();
    return process ? (process->*Get)() : nullptr;
  }
};

// An object the owner points at (Process_Links).
template <typename T, T* Process_Links::*Field>
class Process_Link : public Pointer_Face<T, Process_Link<T, Field>> {
 public:
  T* get() const {
    const Process* process = Process::current();
    return process ? process->links().*Field : nullptr;
  }
};

inline constexpr Process_Object<Config_Store, &Process::config> cfg{};
inline constexpr Process_Object<PXK, &Process::device> pxk{};
inline constexpr Process_Object<Midi_Link, &Process::transport> midi{};
inline constexpr Process_Object<Scheduler, &Process::scheduler> scheduler{};

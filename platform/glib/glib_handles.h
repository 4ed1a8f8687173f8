// Owning handles for GLib and GObject values, released on scope exit.
#pragma once

#include <glib-object.h>

#include <memory>
#include <string>
#include <utility>

namespace platform::glib {

// One reference to a GObject. Constructing from a pointer takes over a reference the caller
// owns; `ref` adds one. Copies add a reference each.
template <class T>
class GObjectPtr {
 public:
  GObjectPtr() = default;
  explicit GObjectPtr(T* adopted) : p_(adopted) {}
  static GObjectPtr ref(T* p) { return GObjectPtr(p ? static_cast<T*>(g_object_ref(p)) : nullptr); }
  GObjectPtr(GObjectPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  GObjectPtr& operator=(GObjectPtr&& o) noexcept {
    if (this != &o) {
      reset();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  GObjectPtr(const GObjectPtr& o) : p_(o.p_ ? static_cast<T*>(g_object_ref(o.p_)) : nullptr) {}
  GObjectPtr& operator=(const GObjectPtr& o) {
    if (this != &o) *this = ref(o.p_);
    return *this;
  }
  ~GObjectPtr() { reset(); }

  // Drops the reference held, then takes over `adopted`.
  void reset(T* adopted = nullptr) {
    if (T* old = std::exchange(p_, adopted)) g_object_unref(old);
  }
  T* get() const { return p_; }
  T* release() { return std::exchange(p_, nullptr); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

struct GFree {
  void operator()(void* p) const { g_free(p); }
};
using GCharsPtr = std::unique_ptr<gchar, GFree>;

struct HashTableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using HashTablePtr = std::unique_ptr<GHashTable, HashTableUnref>;

// A GList of object references, each released with the list.
class ObjectList {
 public:
  explicit ObjectList(GList* list) : list_(list) {}
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;
  ~ObjectList() { g_list_free_full(list_, g_object_unref); }
  GList* get() const { return list_; }
  guint size() const { return g_list_length(list_); }

 private:
  GList* list_;
};

// The out-parameter of a GLib call that may fail.
class GErrorSlot {
 public:
  GErrorSlot() = default;
  GErrorSlot(const GErrorSlot&) = delete;
  GErrorSlot& operator=(const GErrorSlot&) = delete;
  ~GErrorSlot() {
    if (error_ != nullptr) g_error_free(error_);
  }
  GError** out() { return &error_; }
  bool failed() const { return error_ != nullptr; }
  std::string message() const { return error_ != nullptr ? error_->message : "unknown error"; }

 private:
  GError* error_ = nullptr;
};

}  // namespace platform::glib

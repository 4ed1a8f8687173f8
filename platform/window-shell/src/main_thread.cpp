/*
 * Runs work on the main thread from any thread. Each queued job is a heap-allocated function that
 * GLib runs once and then frees.
 */
#include "window_shell/main_thread.h"

#include <glib.h>

#include <atomic>
#include <thread>

#include "main_loop_state.h"

namespace window_shell {

namespace {
std::atomic<bool> g_main_set{false};
std::thread::id g_main_id;
std::atomic<bool> g_loop_ended{false};

gboolean run_job(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void free_job(gpointer data) { delete static_cast<std::function<void()>*>(data); }
}  // namespace

void mark_main_thread() {
  // The id is a plain variable: it is written before the release store, so a thread that sees the
  // flag set also sees the id.
  g_main_id = std::this_thread::get_id();
  g_main_set.store(true, std::memory_order_release);
}

void mark_loop_ended() { g_loop_ended.store(true, std::memory_order_release); }

bool on_main_thread() {
  return g_main_set.load(std::memory_order_acquire) && std::this_thread::get_id() == g_main_id;
}

bool post_to_main(std::function<void()> fn) {
  if (g_loop_ended.load(std::memory_order_acquire)) return false;
  if (on_main_thread()) {
    // On the main thread the job has finished when this returns; from other threads, true means
    // only that it was queued.
    fn();
    return true;
  }
  g_idle_add_full(G_PRIORITY_DEFAULT, run_job, new std::function<void()>(std::move(fn)), free_job);
  return true;
}

}  // namespace window_shell

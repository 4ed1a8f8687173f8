#pragma once

namespace window_shell {

void mark_main_thread();  // the thread that builds the application
void mark_loop_ended();   // after the loop has returned; posting fails from then on

}  // namespace window_shell

#include "io/run_time_errors.h"
#include "run/run_control.h"

int main() {
  wall::io::start_console_events();
  wall::run::run_program();
}

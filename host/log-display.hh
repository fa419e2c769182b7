// What the host shows on standard error, file after file: each file's
// text starts on a line of its own, and the run ends with a newline.
#ifndef LOG_DISPLAY_HH
#define LOG_DISPLAY_HH

#include <cstdio>
#include <string>

class Log_display
{
  FILE *out_;
  bool at_line_start_ = true;

  void put (const std::string &text);

public:
  explicit Log_display (FILE *out) : out_ (out) {}

  // Ends the line shown last, if it is open.
  void start_line ();
  // A file's log, on a line of its own.
  void show_log (const std::string &log);
  // One line of the host's own.
  void show_line (const std::string &line);
  void finish ();
};

#endif

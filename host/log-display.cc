#include "log-display.hh"

void
Log_display::put (const std::string &text)
{
  if (text.empty ())
    return;
  fwrite (text.data (), 1, text.size (), out_);
  at_line_start_ = text.back () == '\n';
}

void
Log_display::start_line ()
{
  if (!at_line_start_)
    put ("\n");
}

void
Log_display::show_log (const std::string &log)
{
  start_line ();
  // A log that opens with a newline to end the previous file's last line
  // finds that line ended already.
  bool drop = !log.empty () && log[0] == '\n';
  put (drop ? log.substr (1) : log);
}

void
Log_display::show_line (const std::string &line)
{
  start_line ();
  put (line + "\n");
}

void
Log_display::finish ()
{
  start_line ();
  fflush (out_);
}

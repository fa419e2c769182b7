/*
 * Filters log messages by level and writes them to one sink, keeping a count of error-level
 * reports. Warnings, errors and programming errors pass through screen first, which uses up a
 * matching expectation or turns the message into a fatal line; what remains goes to print_message
 * like the other kinds. Mask, line state, expectations, count and handler are process-wide
 * variables, so a call of expect_warning affects later messages from anywhere.
 */
#include "warn.hh"

#include "international.hh"
#include "std-string.hh"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

// A bit mask, not a threshold: the default is 31, which lacks the debug bit 256, and a value of 2
// shows warnings but no errors.
int loglevel = MASK_INFO;
bool warning_as_error = false;

namespace
{
// True when the output stands at the start of a line.
bool message_newline = true;
std::vector<std::string> expected_warnings;
int error_count_ = 0;

[[noreturn]] void
default_fatal_handler ()
{
  exit (1);
}

// Never null, since set_fatal_handler puts the default in place of null; error can call it
// unchecked.
Fatal_handler fatal_handler = default_fatal_handler;
} // namespace

// The one place log text leaves: the innermost capture, else standard
// error, never both.
struct Log_sink
{
  static Log_capture *innermost;

  static void write (std::string const &text)
  {
    if (innermost)
      innermost->text_ += text;
    else
      {
        fwrite (text.data (), 1, text.size (), stderr);
        fflush (stderr);
      }
  }
};

Log_capture *Log_sink::innermost = nullptr;

// outer_newline_ must be read before the body resets message_newline; outer_ links the captures
// into a stack.
Log_capture::Log_capture ()
  : outer_ (Log_sink::innermost), outer_newline_ (message_newline)
{
  Log_sink::innermost = this;
  message_newline = true;
}

// Captures must end in the reverse order of their start, or innermost would point to the wrong
// one.
Log_capture::~Log_capture ()
{
  Log_sink::innermost = outer_;
  message_newline = outer_newline_;
}

namespace
{
void
print_message (int level, std::string const &location, std::string s,
               bool newline_first)
{
  if (!is_loglevel (level))
    return;
  if (newline_first && !message_newline)
    {
      Log_sink::write ("\n");
      message_newline = true;
    }
  // A lone newline only completes a pending line.
  if (s == "\n")
    return;
  if (!location.empty ())
    s = location + ": " + s;
  Log_sink::write (s);
  // Text without a final newline leaves the line pending, so a later call with newline_first false
  // continues it.
  if (!s.empty ())
    message_newline = s.back () == '\n';
}

// Warnings, errors and programming errors: an expected one is only shown
// at debug level; otherwise warning_as_error makes it a fatal error line.
// Returns true when the message is to be written normally.
bool
screen (std::string const &message, std::string const &location,
        char const *suppressed_template)
{
  // Tested before warning_as_error, so an expected message isn't turned into a fatal line. The
  // match is used up even when the debug level is off.
  if (is_expected (message))
    {
      print_message (LEVEL_DEBUG, location,
                     _f (suppressed_template, message) + "\n", true);
      return false;
    }
  if (warning_as_error)
    {
      // This counts the message itself; the callers return on false, so it isn't counted twice.
      fatal_error_message (message, location);
      return false;
    }
  return true;
}
} // namespace

bool
is_loglevel (int level)
{
  return loglevel & level;
}

void
set_loglevel (int level)
{
  loglevel = level;
  // Filtered by the mask just set, so it shows only if that includes debug.
  debug_output (_f ("Log level set to %d", level) + "\n");
}

void
set_loglevel (std::string level)
{
  static struct
  {
    char const *name;
    int mask;
  } const names[] = {
    {"debug", MASK_DEBUG}, {"info", MASK_INFO}, {"prog", MASK_PROGRESS},
    {"basic", MASK_BASIC}, {"warn", MASK_WARN}, {"err", MASK_ERROR},
    {"none", MASK_NONE},
  };
  // Names match as prefixes in any letter case: Warning selects warn, giving mask 3.
  level = String_convert::to_lower (level);
  for (auto const &n : names)
    if (level.starts_with (n.name))
      return set_loglevel (n.mask);

  char *end;
  errno = 0;
  long l = strtol (level.c_str (), &end, 10);
  // Without digits, end stays at the start. Otherwise the number is the raw mask, and trailing
  // text is ignored: 7x gives 7.
  if (end != level.c_str ())
    return set_loglevel (static_cast<int> (std::clamp<long> (l, INT_MIN,
                                                             INT_MAX)));

  non_fatal_error (
    _f ("unknown log level `%s', using default (INFO)", level));
  set_loglevel (MASK_INFO);
}

void
fatal_error_message (std::string const &message, std::string const &location)
{
  // Counted before the level filter, so a masked error still counts.
  error_count_++;
  print_message (LEVEL_ERROR, location, _f ("fatal error: %s", message) + "\n",
                 true);
}

void
error (std::string message, std::string const &location)
{
  fatal_error_message (message, location);
  fatal_handler ();
  exit (1);
}

Fatal_handler
set_fatal_handler (Fatal_handler handler)
{
  Fatal_handler old = fatal_handler;
  fatal_handler = handler ? handler : default_fatal_handler;
  return old;
}

void
non_fatal_error (std::string const &message, std::string const &location)
{
  if (!screen (message, location, "suppressed error: %s"))
    return;
  error_count_++;
  print_message (LEVEL_ERROR, location, _f ("error: %s", message) + "\n",
                 true);
}

void
warning (std::string const &message, std::string const &location)
{
  if (screen (message, location, "suppressed warning: %s"))
    print_message (LEVEL_WARN, location, _f ("warning: %s", message) + "\n",
                   true);
}

void
programming_error (std::string const &message, std::string const &location)
{
  if (!screen (message, location, "suppressed programming error: %s"))
    return;
  error_count_++;
  print_message (LEVEL_ERROR, location,
                 _f ("programming error: %s", message) + "\n", true);
  print_message (LEVEL_ERROR, location,
                 _ ("continuing, cross fingers") + "\n", true);
}

void
basic_progress (std::string const &message, std::string const &location)
{
  print_message (LEVEL_BASIC, location, message + "\n", true);
}

void
progress_indication (std::string const &message, bool newline,
                     std::string const &location)
{
  print_message (LEVEL_PROGRESS, location, message, newline);
}

void
message (std::string const &message, bool newline, std::string const &location)
{
  print_message (LEVEL_INFO, location, message, newline);
}

void
debug_output (std::string const &message, bool newline,
              std::string const &location)
{
  print_message (LEVEL_DEBUG, location, message, newline);
}

void
expect_warning (std::string const &message)
{
  expected_warnings.push_back (message);
}

bool
is_expected (std::string const &message)
{
  // Expectations match as prefixes of the bare message, without its location or the word warning;
  // the earliest added wins.
  auto it = std::find_if (expected_warnings.begin (), expected_warnings.end (),
                          [&] (std::string const &e) {
                            return message.starts_with (e);
                          });
  if (it == expected_warnings.end ())
    return false;
  // Only one entry goes, so a message expected twice must be registered twice.
  expected_warnings.erase (it);
  return true;
}

void
check_expected_warnings ()
{
  if (expected_warnings.empty ())
    return;
  std::string text = _f ("%zu expected warning(s) not encountered: ",
                         expected_warnings.size ());
  for (std::string const &e : expected_warnings)
    text += "\n        " + e;
  warning (text);
  expected_warnings.clear ();
}

int
error_count ()
{
  return error_count_;
}

void
reset_error_count ()
{
  error_count_ = 0;
}

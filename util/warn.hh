#ifndef WARN_HH
#define WARN_HH

#include <string>

// Message levels: a message belongs to one of them.
enum Log_level
{
  LEVEL_ERROR = 1 << 0,
  LEVEL_WARN = 1 << 1,
  LEVEL_BASIC = 1 << 2,
  LEVEL_PROGRESS = 1 << 3,
  LEVEL_INFO = 1 << 4,
  LEVEL_DEBUG = 1 << 8,
};

// Settings of the mask of printed levels, each including the quieter ones.
enum Log_mask
{
  MASK_NONE = 0,
  MASK_ERROR = LEVEL_ERROR,
  MASK_WARN = MASK_ERROR | LEVEL_WARN,
  MASK_BASIC = MASK_WARN | LEVEL_BASIC,
  MASK_PROGRESS = MASK_BASIC | LEVEL_PROGRESS,
  MASK_INFO = MASK_PROGRESS | LEVEL_INFO,
  MASK_DEBUG = MASK_INFO | LEVEL_DEBUG,
};

extern int loglevel;
// Turns every unexpected warning, error and programming error into a
// fatal error line (which does not end the process).
extern bool warning_as_error;

bool is_loglevel (int level);
void set_loglevel (int level);
void set_loglevel (std::string level);

// Writes "fatal error: " and MESSAGE, then calls the fatal handler; the
// default handler ends the process with status 1.
[[noreturn]] void error (std::string message, std::string const &location = "");
// The line-writing half of error: writes and counts, then returns.
void fatal_error_message (std::string const &message,
                          std::string const &location = "");
void non_fatal_error (std::string const &message,
                      std::string const &location = "");
void warning (std::string const &message, std::string const &location = "");
void programming_error (std::string const &message,
                        std::string const &location = "");
void basic_progress (std::string const &message,
                     std::string const &location = "");
void progress_indication (std::string const &message, bool newline = true,
                          std::string const &location = "");
void message (std::string const &message, bool newline = true,
              std::string const &location = "");
void debug_output (std::string const &message, bool newline = true,
                   std::string const &location = "");

void expect_warning (std::string const &message);
bool is_expected (std::string const &message);
void check_expected_warnings ();

// A fatal handler may end the process or leave error by a non-local exit;
// when it returns, the process ends with status 1.  Null restores the
// default.  Returns the previous handler.
using Fatal_handler = void (*) ();
Fatal_handler set_fatal_handler (Fatal_handler handler);

// Error-level reports since the last reset: fatal errors, errors,
// programming errors and warnings turned into errors, printed or not,
// suppressed ones excepted.
int error_count ();
void reset_error_count ();

// While a capture lives, the log writes to it instead of the process's
// standard error; only the innermost capture receives text.  A capture
// starts at the start of a line and restores the line state at its end.
class Log_capture
{
public:
  Log_capture ();
  ~Log_capture ();
  Log_capture (Log_capture const &) = delete;
  Log_capture &operator= (Log_capture const &) = delete;

  std::string const &text () const { return text_; }

private:
  friend struct Log_sink;
  std::string text_;
  Log_capture *outer_;
  bool outer_newline_;
};

#endif // WARN_HH

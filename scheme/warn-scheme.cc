/*
 * Gives Scheme code access to the native diagnostics: errors, warnings, progress, debug output and
 * expected warnings. Each message primitive checks that its format is a string, lets the
 * interpreter build the text, converts it to a native string and passes it to the matching native
 * function. The current callback place is the state shared here: dynwind_callback_place sets it
 * for the extent of a dynwind context, and vo_warning reads it to choose where a warning is
 * reported.
 */
#include "vora-guile-macros.hh"

#include "diagnostics.hh"
#include "international.hh"
#include "warn.hh"

// Every primitive formats with the interpreter first, so that nothing
// native is alive when a bad format or argument throws.
namespace
{
SCM
format_message (SCM str, SCM rest)
{
  // With #f as the destination, simple-format returns the text as a string instead of printing it.
  return scm_simple_format (SCM_BOOL_F, str, rest);
}
} // namespace

VO_DEFINE (vo_error, "vo:error", 1, 0, 1, (SCM str, SCM rest),
           "A Scheme callable function to issue the error @var{str}.  "
           "The error is formatted with @code{format} and @var{rest}.")
{
  VO_ASSERT_TYPE (scm_is_string, str, 1);
  SCM msg = format_message (str, rest);
  // The converted string is a temporary that is gone before scm_throw, which leaves without
  // returning and would skip its destructor. For the same reason no return statement follows the
  // throw.
  fatal_error_message (vo_scm2string (msg));
  // Ends the request, not the process: the entry catches it.  The line
  // is written, so the throw carries nothing, as the fatal handler's.
  scm_throw (vo_symbol2scm ("vo-fatal"), SCM_EOL);
}

VO_DEFINE (vo_programming_error, "vo:programming-error", 1, 0, 1,
           (SCM str, SCM rest),
           "A Scheme callable function to issue the internal warning  "
           "@var{str}.  The message is formatted with @code{format} and "
           "@var{rest}.")
{
  VO_ASSERT_TYPE (scm_is_string, str, 1);
  programming_error (vo_scm2string (format_message (str, rest)));
  return SCM_UNSPECIFIED;
}

namespace
{
void
restore_callback_place (void *saved)
{
  running_callback_place = static_cast<Diagnostics const *> (saved);
}
} // namespace

// The caller must have opened a dynwind context, since the handler belongs to the innermost one.
// Calls may nest: each context brings back the place that was current before it, which may be
// null.
void
dynwind_callback_place (Diagnostics const *where)
{
  // The old place is captured here, so this has to come before the assignment below.
  // SCM_F_WIND_EXPLICITLY runs the handler on a normal scm_dynwind_end too, not just when an error
  // unwinds the context.
  scm_dynwind_unwind_handler (restore_callback_place,
                              const_cast<Diagnostics *> (running_callback_place),
                              SCM_F_WIND_EXPLICITLY);
  running_callback_place = where;
}

VO_DEFINE (vo_warning, "vo:warning", 1, 0, 1, (SCM str, SCM rest),
           "A Scheme callable function to issue the warning @var{str}.  "
           "The message is formatted with @code{format} and @var{rest}.")
{
  VO_ASSERT_TYPE (scm_is_string, str, 1);
  std::string const text = vo_scm2string (format_message (str, rest));
  // In a grob callback, the warning goes where the grob stands.
  if (running_callback_place)
    running_callback_place->warning (text);
  else
    warning (text);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_progress, "vo:progress", 1, 0, 1, (SCM str, SCM rest),
           "A Scheme callable function to print progress @var{str}.  "
           "The message is formatted with @code{format} and @var{rest}.")
{
  VO_ASSERT_TYPE (scm_is_string, str, 1);
  progress_indication (vo_scm2string (format_message (str, rest)), false);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_basic_progress, "vo:basic-progress", 1, 0, 1,
           (SCM str, SCM rest),
           "A Scheme callable function to issue a basic progress message "
           "@var{str}.  The message is formatted with @code{format} and "
           "@var{rest}.")
{
  VO_ASSERT_TYPE (scm_is_string, str, 1);
  basic_progress (vo_scm2string (format_message (str, rest)));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_message, "vo:message", 1, 0, 1, (SCM str, SCM rest),
           "A Scheme callable function to issue the message @var{str}.  "
           "The message is formatted with @code{format} and @var{rest}.")
{
  VO_ASSERT_TYPE (scm_is_string, str, 1);
  message (vo_scm2string (format_message (str, rest)));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_debug, "vo:debug", 1, 0, 1, (SCM str, SCM rest),
           "A Scheme callable function to issue a debug message @var{str}.  "
           "The message is formatted with @code{format} and @var{rest}.")
{
  VO_ASSERT_TYPE (scm_is_string, str, 1);
  debug_output (vo_scm2string (format_message (str, rest)));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_warning_located, "vo:warning-located", 2, 0, 1,
           (SCM location, SCM str, SCM rest),
           "A Scheme callable function to issue the warning @var{str} at "
           "the specified location in an input file.  The message is "
           "formatted with @code{format} and @var{rest}.")
{
  VO_ASSERT_TYPE (scm_is_string, location, 1);
  VO_ASSERT_TYPE (scm_is_string, str, 2);
  SCM msg = format_message (str, rest);
  warning (vo_scm2string (msg), vo_scm2string (location));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_expect_warning, "vo:expect-warning", 1, 0, 1,
           (SCM str, SCM rest),
           "A Scheme callable function to register a warning to be expected "
           "and subsequently suppressed.  If the warning is not encountered, "
           "a warning about the missing warning will be shown.  The message "
           "should be translated with @code{(_ ...)} and changing parameters "
           "given after the format string.")
{
  VO_ASSERT_TYPE (scm_is_string, str, 1);
  // The expectation is registered as finished text, with the parameters already filled in, not as
  // a format.
  expect_warning (vo_scm2string (format_message (str, rest)));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_check_expected_warnings, "vo:check-expected-warnings", 0, 0, 0,
           (), "Check whether all expected warnings have really been "
               "triggered.")
{
  check_expected_warnings ();
  return SCM_UNSPECIFIED;
}

// The lookup uses the printf form of the message, and the rewriting is done on the translation.
// For example, "50%% of %s ~" becomes "50% of ~a ~~": the doubled percent shrinks to one, %s turns
// into ~a, and the tilde is doubled so that the Scheme formatter prints it literally.
VO_DEFINE (vo_translate_cpp_warning_scheme, "vo:translate-cpp-warning-scheme",
           1, 0, 0, (SCM str),
           "Translate a string in C++ printf format and modify it to use it "
           "for Scheme formatting.")
{
  VO_ASSERT_TYPE (scm_is_string, str, 1);
  // Copied within this expression, while the temporary behind c_str is alive, in case the lookup
  // hands back its argument.
  std::string const s = _ (vo_scm2string (str).c_str ());
  std::string result;
  for (size_t i = 0; i < s.size (); i++)
    {
      // At the last character next is NUL, which matches none of the two-character cases.
      char const next = i + 1 < s.size () ? s[i + 1] : '\0';
      if (s[i] == '%' && next == '%')
        result += '%', i++;
      else if (s[i] == '%' && (next == 'd' || next == 's'))
        result += "~a", i++;
      else if (s[i] == '%')
        result += '~';
      else if (s[i] == '~')
        result += "~~";
      else
        result += s[i];
    }
  return vo_string2scm (result);
}

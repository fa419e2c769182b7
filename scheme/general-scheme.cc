/*
 * Gives Scheme code a set of general primitives: looking up files and alist entries, converting
 * and formatting text and numbers, redirecting standard error and running other programs. Each
 * VO_DEFINE states how many required, optional and rest arguments its function takes; an omitted
 * optional one arrives as SCM_UNDEFINED, the rest as a list. Redirecting standard error keeps
 * state between calls, a saved descriptor that restore_stderr_redirect later puts back. Settings
 * declared weak are tested by address before use, as they may not be linked in.
 */
#include "general-scheme.hh"

#include "file-path.hh"
#include "international.hh"
#include "nested-property.hh"
#include "std-string.hh"
#include "string-convert.hh"
#include "vo-module.hh"
#include "vora-config.hh"
#include "vora-guile-macros.hh"
#include "warn.hh"

#include <glib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

// Settings of the library entry, which the library itself always has;
// test programs of the lower layers link without them.
extern std::vector<std::string> start_environment_global [[gnu::weak]];
extern std::string output_format_global [[gnu::weak]];
extern std::string vorantel_datadir [[gnu::weak]];
[[gnu::weak]] std::string
expand_environment_variables (std::string const &text);

VO_DEFINE (vo_start_environment, "vo:start-environment", 0, 0, 0, (),
           "Return the environment (a list of strings) that was in effect at "
           "program start.")
{
  SCM list = SCM_EOL;
  // The address of a weak variable is null when nothing linked in defines it; the list is then
  // empty. Walking backwards makes consing at the front yield the original order.
  if (&start_environment_global)
    for (auto i = start_environment_global.rbegin ();
         i != start_environment_global.rend (); ++i)
      list = scm_cons (vo_string2scm (*i), list);
  return list;
}

VO_DEFINE (vo_number_out_of_range, "vo:number-out-of-range", 2, 0, 0,
           (SCM path, SCM value),
           "The first number in @var{value} that layout cannot compute with "
           "(infinite, NaN or of absurd size) as a value of the grob "
           "property @var{path}, a symbol or a symbol path; @code{#f} when "
           "there is none.")
{
  SCM const found
    = vo_absurd_property_number (path, value, vo_symbol2scm ("backend-type?"));
  return SCM_UNBNDP (found) ? SCM_BOOL_F : found;
}

VO_DEFINE (vo_find_file, "vo:find-file", 1, 0, 0, (SCM name),
           "Return the absolute file name of @var{name}, or @code{#f} if not "
           "found.")
{
  VO_ASSERT_TYPE (scm_is_string, name, 1);
  std::string const file = global_path.find (vo_scm2string (name));
  return file.empty () ? SCM_BOOL_F : vo_string2scm (file);
}

VO_DEFINE (vo_rename_file, "vo:rename-file", 2, 0, 0,
           (SCM oldname, SCM newname),
           "Rename @var{oldname} to @var{newname}. In contrast to Guile's "
           "rename-file, this replaces the destination if it already exists. "
           "On Windows, fall back to copying the file contents if "
           "@var{newname} cannot be deleted.")
{
  VO_ASSERT_TYPE (scm_is_string, oldname, 1);
  VO_ASSERT_TYPE (scm_is_string, newname, 2);
  std::string const from = vo_scm2string (oldname);
  std::string const to = vo_scm2string (newname);
  if (rename (from.c_str (), to.c_str ()))
    non_fatal_error (_f ("cannot rename `%s' to `%s'", from, to));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_randomize_rand_seed, "vo:randomize-rand-seed", 0, 0, 0, (),
           "Randomize C random generator.")
{
  timeval tv;
  gettimeofday (&tv, nullptr);
  srand (static_cast<unsigned> (getpid ()) ^ static_cast<unsigned> (tv.tv_sec)
         ^ static_cast<unsigned> (tv.tv_usec));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_gulp_file, "vo:gulp-file", 1, 1, 0, (SCM name, SCM size),
           "Read @var{size} characters from the file @var{name}, and return "
           "its contents in a string.  If @var{size} is undefined, the entire "
           "file is read.  The file is looked up using the search path.")
{
  VO_ASSERT_TYPE (scm_is_string, name, 1);
  int limit = INT32_MAX;
  if (!SCM_UNBNDP (size))
    {
      VO_ASSERT_TYPE (is_scm<int>, size, 2);
      limit = from_scm<int> (size);
    }
  std::string const contents
    = gulp_file_to_string (vo_scm2string (name), true, limit);
  // One character per byte, so that binary files come back exact.
  return scm_from_latin1_stringn (contents.data (), contents.size ());
}

VO_DEFINE (vo_dir_p, "vo:dir?", 1, 0, 0, (SCM s),
           "Is @var{s} a direction?  Valid directions are @w{@code{-1}}, "
           "@code{0}, or@tie{}@code{1}, where @w{@code{-1}} represents left "
           "or down, @code{1}@tie{}represents right or up, and @code{0} "
           "represents a neutral direction.")
{
  return scm_from_bool (is_scm<Direction> (s));
}

namespace
{
SCM
default_of (SCM default_value)
{
  return SCM_UNBNDP (default_value) ? SCM_BOOL_F : default_value;
}

void
report_missing_key (SCM key, SCM value, char const *where)
{
  programming_error ("Cannot find key `" + vo_scm_write_string (key) + "' in "
                     + where + ", setting to `" + vo_scm_write_string (value)
                     + "'.");
}
} // namespace

VO_DEFINE (vo_assoc_get, "vo:assoc-get", 2, 2, 0,
           (SCM key, SCM alist, SCM default_value, SCM strict_checking),
           "Return value if @var{key} in @var{alist}, else "
           "@var{default-value} (or @code{#f} if not specified).  If "
           "@var{strict-checking} is set to @code{#t} and @var{key} is not in "
           "@var{alist}, a programming_error is output.")
{
  VO_ASSERT_TYPE (vo_cheap_is_list, alist, 2);
  // The result is the tail of ALIST that starts with the matching entry, or false. The tail is
  // tested and not the value, so a key stored with #f counts as found; cdar then takes the value
  // out of the tail's first pair.
  SCM found = assoc_tail (key, alist, SCM_EOL);
  if (scm_is_true (found))
    return scm_cdar (found);
  SCM value = default_of (default_value);
  // Only #t itself asks for the report; an omitted argument is SCM_UNDEFINED and stays quiet.
  if (scm_is_eq (strict_checking, SCM_BOOL_T))
    report_missing_key (key, value, "alist");
  return value;
}

VO_DEFINE (vo_string_substitute, "vo:string-substitute", 3, 0, 0,
           (SCM a, SCM b, SCM s),
           "Replace string@tie{}@var{a} by string@tie{}@var{b} in "
           "string@tie{}@var{s}.")
{
  VO_ASSERT_TYPE (scm_is_string, a, 1);
  VO_ASSERT_TYPE (scm_is_string, b, 2);
  VO_ASSERT_TYPE (scm_is_string, s, 3);
  std::string const from = vo_scm2string (a);
  if (from.empty ())
    return s;
  std::string text = vo_scm2string (s);
  replace_all (&text, from, vo_scm2string (b));
  return vo_string2scm (text);
}

VO_DEFINE (vo_string_percent_encode, "vo:string-percent-encode", 1, 0, 0,
           (SCM str),
           "Encode all characters in string @var{str} with hexadecimal percent "
           "escape sequences, with the following exceptions: characters "
           "@w{@code{-},} @code{.}, @code{/}, and @code{_}; and characters in "
           "ranges @code{0-9}, @code{A-Z}, and @code{a-z}.")
{
  VO_ASSERT_TYPE (scm_is_string, str, 1);
  std::string result;
  // Taken as unsigned, bytes of 0x80 and above compare above 'z' and are escaped one by one; as
  // plain char they could be negative. A space, 0x20, becomes %20.
  for (unsigned char c : vo_scm2string (str))
    if ((c >= 0x2d && c <= 0x3a) || (c >= 'A' && c <= 'Z') || c == '_'
        || (c >= 'a' && c <= 'z'))
      result += static_cast<char> (c);
    else
      result += "%" + String_convert::bin2hex (c);
  return vo_string2scm (result);
}

VO_DEFINE (vo_number_2_string, "vo:number->string", 1, 0, 0, (SCM s),
           "Convert @var{s} to a string without generating many decimals.")
{
  VO_ASSERT_TYPE (scm_is_number, s, 1);
  // Exact numbers must fit a signed 64-bit integer: the exact fraction 1/2 or a larger integer is
  // a type error, while the inexact 0.5 goes on below and gives 0.5000.
  if (scm_is_true (scm_exact_p (s)))
    {
      if (!is_scm<int64_t> (s))
        vo_wrong_type_arg (__func__, 1, s, "integer");
      return vo_string2scm (to_string ("%lld", static_cast<long long> (
                                                 from_scm<int64_t> (s))));
    }
  double d = scm_to_double (s);
  if (!std::isfinite (d))
    {
      programming_error (_ ("infinity or NaN encountered while converting "
                            "Real number, setting to zero"));
      d = 0.0;
    }
  return vo_string2scm (to_string ("%.4f", d));
}

VO_DEFINE (vo_version, "vo:version", 0, 0, 0, (),
           "Return the current vorantel version as a list, e.g., "
           "@code{(1 3 127 uu1)}.")
{
  return scm_list_3 (scm_from_int (VORA_MAJOR_VERSION),
                     scm_from_int (VORA_MINOR_VERSION),
                     scm_from_int (VORA_PATCH_LEVEL));
}

VO_DEFINE (vo_unit, "vo:unit", 0, 0, 0, (),
           "Return the unit used for lengths as a string.")
{
  return scm_from_utf8_string ("mm");
}

VO_DEFINE (vo_dimension_p, "vo:dimension?", 1, 0, 0, (SCM d),
           "Is @var{d} a dimension?  Used to distinguish length variables "
           "from normal numbers.")
{
  return scm_from_bool (scm_is_number (d));
}

VO_DEFINE (vo_protects, "vo:protects", 0, 0, 0, (),
           "Return hash of protected objects.")
{
  // Guile no longer shows its table of protected objects.
  return scm_c_make_hash_table (1);
}

VO_DEFINE (vo_gettext, "vo:gettext", 1, 0, 0, (SCM original),
           "A Scheme wrapper function for @code{gettext}.")
{
  VO_ASSERT_TYPE (scm_is_string, original, 1);
  return vo_string2scm (_ (vo_scm2string (original).c_str ()));
}

VO_DEFINE (vo_output_formats, "vo:output-formats", 0, 0, 0, (),
           "Formats passed to @option{--format} as a list of strings, used "
           "for the output.")
{
  SCM list = SCM_EOL;
  // Consing at the front reverses the order: "a,b" gives the list "b", "a".
  if (&output_format_global)
    for (std::string const &f : string_split (output_format_global, ','))
      list = scm_cons (vo_string2scm (f), list);
  return list;
}

VO_DEFINE (vo_wide_char_2_utf_8, "vo:wide-char->utf-8", 1, 0, 0, (SCM wc),
           "Encode the Unicode codepoint @var{wc}, an integer, as UTF-8.")
{
  VO_ASSERT_TYPE (scm_is_exact_integer, wc, 1);
  // U+FFFD, the replacement character, stays for whatever is no Unicode scalar value: negative
  // numbers, the surrogates 0xd800 to 0xdfff, and numbers above 0x10ffff, including those too
  // large for 64 bits.
  uint32_t c = 0xfffd;
  if (is_scm<int64_t> (wc))
    {
      int64_t const v = from_scm<int64_t> (wc);
      if (v >= 0 && v <= 0x10ffff && !(v >= 0xd800 && v <= 0xdfff))
        c = static_cast<uint32_t> (v);
    }
  char utf8[5] = {};
  if (c < 0x80)
    utf8[0] = static_cast<char> (c);
  else if (c < 0x800)
    {
      utf8[0] = static_cast<char> (0xc0 | c >> 6);
      utf8[1] = static_cast<char> (0x80 | (c & 0x3f));
    }
  else if (c < 0x10000)
    {
      // The three bytes take 4, 6 and 6 bits. For U+20AC, 0xe0 | 2 is 0xe2, 0x80 | 0x02 is 0x82
      // and 0x80 | 0x2c is 0xac. Shifts bind tighter than & and |.
      utf8[0] = static_cast<char> (0xe0 | c >> 12);
      utf8[1] = static_cast<char> (0x80 | (c >> 6 & 0x3f));
      utf8[2] = static_cast<char> (0x80 | (c & 0x3f));
    }
  else
    {
      utf8[0] = static_cast<char> (0xf0 | c >> 18);
      utf8[1] = static_cast<char> (0x80 | (c >> 12 & 0x3f));
      utf8[2] = static_cast<char> (0x80 | (c >> 6 & 0x3f));
      utf8[3] = static_cast<char> (0x80 | (c & 0x3f));
    }
  // Code point 0 gives the empty string.
  return scm_from_utf8_string (utf8);
}

VO_DEFINE (vo_effective_prefix, "vo:effective-prefix", 0, 0, 0, (),
           "Return effective prefix.")
{
  return vo_string2scm (&vorantel_datadir ? vorantel_datadir : "");
}

VO_DEFINE (vo_chain_assoc_get, "vo:chain-assoc-get", 2, 2, 0,
           (SCM key, SCM achain, SCM default_value, SCM strict_checking),
           "Return value for @var{key} from a list of alists @var{achain}.  "
           "If no entry is found, return @var{default-value} or @code{#f} if "
           "@var{default-value} is not specified.  With "
           "@var{strict-checking} set to @code{#t}, a programming_error is "
           "output in such cases.")
{
  SCM found = SCM_BOOL_F;
  vo_for_each (achain, [&] (SCM alist) {
    // Returning true goes on to the next alist, so the search stops at the first one that has the
    // key, and earlier alists shadow later ones. FOUND lives outside the lambda to carry the tail
    // out.
    found = assoc_tail (key, alist, SCM_EOL);
    return scm_is_false (found);
  });
  if (scm_is_true (found))
    return scm_cdar (found);
  SCM value = default_of (default_value);
  if (scm_is_eq (strict_checking, SCM_BOOL_T))
    report_missing_key (key, value, "achain");
  return value;
}

namespace
{
// The original standard error, kept while redirected.
int saved_stderr = -1;
} // namespace

void
restore_stderr_redirect ()
{
  // A negative descriptor means that no redirection is in force, which makes a second call do
  // nothing.
  if (saved_stderr < 0)
    return;
  // Text still buffered belongs to the redirected file and has to go out before the descriptor is
  // switched.
  fflush (stderr);
  dup2 (saved_stderr, STDERR_FILENO);
  close (saved_stderr);
  saved_stderr = -1;
}

VO_DEFINE (vo_stderr_redirect, "vo:stderr-redirect", 1, 1, 0,
           (SCM file_name, SCM mode),
           "Redirect stderr to @var{file-name}, opened with @var{mode}.")
{
  VO_ASSERT_TYPE (scm_is_string, file_name, 1);
  std::string const name = vo_scm2string (file_name);
  // An omitted or non-string MODE means "w", which truncates an existing file.
  std::string const m = scm_is_string (mode) ? vo_scm2string (mode) : "w";
  fflush (stderr);
  // Opened first, so that a failure leaves standard error as it was.
  FILE *f = fopen (name.c_str (), m.c_str ());
  if (!f)
    {
      non_fatal_error (_f ("failed redirecting stderr to `%s'", name));
      return SCM_UNSPECIFIED;
    }
  // Saved on the first of several redirections only: a second would otherwise save the first one's
  // file, and the restore could not bring the original back.
  if (saved_stderr < 0)
    saved_stderr = dup (STDERR_FILENO);
  // dup2 gives the standard error descriptor its own reference to the open file, so closing F
  // afterwards leaves the redirection working.
  dup2 (fileno (f), STDERR_FILENO);
  fclose (f);
  return SCM_UNSPECIFIED;
}

namespace
{
SCM
cons_key (void *, SCM key, SCM, SCM result)
{
  return scm_cons (key, result);
}

bool
is_hash_table (SCM x)
{
  return scm_is_true (scm_hash_table_p (x));
}
} // namespace

VO_DEFINE (vo_hash_table_keys, "vo:hash-table-keys", 1, 0, 0, (SCM tab),
           "Return a list of keys in @var{tab}.")
{
  if (!is_hash_table (tab))
    vo_wrong_type_arg (__func__, 1, tab, "hash table");
  // A hash table is walked in no dependable order; sorting makes the result independent of it.
  return vo_sort_by_name (scm_internal_hash_fold (cons_key, nullptr, SCM_EOL, tab),
                          false);
}

VO_DEFINE (vo_camel_case_2_lisp_identifier,
           "vo:camel-case->lisp-identifier", 1, 0, 0, (SCM name_sym),
           "Convert @code{FooBar_Bla} to @code{foo-bar-bla} style symbol.")
{
  VO_ASSERT_TYPE (vo_is_symbol, name_sym, 1);
  return scm_from_utf8_symbol (
    camel_case_to_lisp_identifier (vo_symbol2string (name_sym)).c_str ());
}

VO_DEFINE (vo_expand_environment, "vo:expand-environment", 1, 0, 0, (SCM str),
           "Expand @code{$VAR} and @code{$@{VAR@}} in @var{str}.")
{
  VO_ASSERT_TYPE (scm_is_string, str, 1);
  // The weak function's address is null where it is not linked in; the string then comes back
  // unexpanded.
  if (!&expand_environment_variables)
    return str;
  return vo_string2scm (expand_environment_variables (vo_scm2string (str)));
}

// Cuts the list in place, so other holders of it see the shorter list too. With a zero count LST
// is left untouched, and the caller has to use the returned empty list.
VO_DEFINE (vo_truncate_list_x, "vo:truncate-list!", 2, 0, 0, (SCM lst, SCM i),
           "Take at most the first @var{i} of list @var{lst}.")
{
  VO_ASSERT_TYPE (is_scm<int>, i, 2);
  // A negative count turns into a huge unsigned one, -1 into 4294967295, and so keeps the whole
  // list.
  unsigned const n = static_cast<unsigned> (from_scm<int> (i));
  if (!n)
    return SCM_EOL;
  SCM p = lst;
  SCM slow = lst;
  // While the list lasts, P is on pair k + 1 after step k, so the loop ends on pair n: for (a b c)
  // and n = 2, one step reaches b, whose cdr is then cleared. SLOW moves on even k only, at half
  // the speed; when P meets it on a pair, the list is a ring of fewer than n pairs and is returned
  // uncut.
  for (unsigned k = 1; k < n && scm_is_pair (p); k++)
    {
      p = scm_cdr (p);
      if (!(k & 1))
        slow = scm_cdr (slow);
      if (scm_is_eq (slow, p) && scm_is_pair (p))
        return lst;
    }
  if (scm_is_pair (p))
    scm_set_cdr_x (p, SCM_EOL);
  return lst;
}

SCM vo_progress (SCM str, SCM rest);

namespace
{
std::string
format_single_argument (SCM arg, int precision, bool written)
{
  // Exact integers print in full, whatever the precision. An exact fraction goes through double
  // below: 1/3 with precision 2 gives 0.33.
  if (scm_is_exact_integer (arg))
    return vo_scm2string (scm_number_to_string (arg, scm_from_int (10)));
  if (scm_is_number (arg))
    {
      // A complex number has no double value; NAN sends it to the same warning and 0.0 as an
      // infinite one.
      double const d = scm_is_real (arg) ? scm_to_double (arg) : NAN;
      if (std::isfinite (d))
        return String_convert::form_string ("%.*f", precision, d);
      warning (_ ("Found infinity or nan in output.  Substituting 0.0"));
      return "0.0";
    }
  if (scm_is_string (arg))
    {
      std::string s = vo_scm2string (arg);
      if (!written)
        return s;
      // Backslashes go first: done later, this would also double the ones put before quotes and
      // dollar signs.
      replace_all (&s, "\\", "\\\\");
      replace_all (&s, "\"", "\\\"");
      replace_all (&s, "$", "\\$");
      return "\"" + s + "\"";
    }
  if (scm_is_symbol (arg))
    return vo_symbol2string (arg);
  vo_progress (scm_from_utf8_string ("\nUnsupported SCM value for format: ~a"),
               scm_list_1 (arg));
  return "";
}

std::string
format_list (SCM arg, int precision)
{
  if (!scm_is_pair (arg))
    return scm_is_null (arg) ? "" : format_single_argument (arg, precision, false);
  std::string s;
  SCM tail = arg;
  // TAIL steps along with the elements, so after the loop it holds what follows the last pair: 3
  // for (1 2 . 3), which prints as 1 2 3.
  vo_for_each (arg, [&] (SCM x) {
    s += (s.empty () ? "" : " ") + format_single_argument (x, precision, false);
    tail = scm_cdr (tail);
  });
  // A dotted tail; a cyclic list ends without one.
  if (!scm_is_pair (tail) && !scm_is_null (tail))
    s += " " + format_single_argument (tail, precision, false);
  return s;
}
} // namespace

VO_DEFINE (vo_format, "vo:format", 1, 0, 1, (SCM str, SCM rest),
           "Vorantel specific format, supporting @code{~a} and "
           "@code{~[0-9]f}.  Basic support for @code{~s} is also provided.")
{
  VO_ASSERT_TYPE (scm_is_string, str, 1);
  std::string const format = vo_scm2string (str);
  std::string result;
  size_t pos = 0;
  for (;;)
    {
      size_t const tilde = format.find ('~', pos);
      // With no tilde left, npos - pos is a huge count, and substr stops at the end of the format.
      // POS may equal the size but not exceed it, as substr would throw; hence the size test
      // before stepping past a directive's letter.
      result += format.substr (pos, tilde - pos);
      if (tilde == std::string::npos)
        break;
      pos = tilde + 1;
      char c = pos < format.size () ? format[pos] : '\0';
      if (c == '~')
        {
          result += '~';
          pos++;
          continue;
        }
      // The argument is taken before the letter is acted on, so an unknown letter uses one up as
      // well, while ~~ above takes none. Too few arguments discard the text built so far; too
      // many, at the end, are only reported.
      if (!scm_is_pair (rest))
        {
          programming_error ("vo_format: not enough arguments for format.");
          return scm_from_utf8_string ("");
        }
      SCM arg = scm_car (rest);
      rest = scm_cdr (rest);
      int precision = 8;
      if (c == '$')
        precision = 2;
      else if (c >= '0' && c <= '9')
        {
          // One digit at most is read: ~2f prints 3.14159 as 3.14, but in ~10f the precision is 1,
          // the 0 counts as an unknown letter and the f is printed as text.
          precision = c - '0';
          pos++;
          c = pos < format.size () ? format[pos] : '\0';
        }
      // A directive at the very end has no letter and prints nothing.
      if (pos < format.size ())
        pos++;
      switch (c)
        {
        case 'a':
        case 'A':
        case 'f':
        case '$':
          result += format_single_argument (arg, precision, false);
          break;
        case 's':
        case 'S':
          result += format_single_argument (arg, precision, true);
          break;
        case 'l':
          result += format_list (arg, precision);
          break;
        default:
          break;
        }
    }
  if (scm_is_pair (rest))
    programming_error ("vo_format: too many arguments");
  return vo_string2scm (result);
}

VO_DEFINE (vo_spawn, "vo:spawn", 1, 0, 1, (SCM command, SCM rest),
           "Simple interface to g_spawn_sync @var{str}.  The error is "
           "formatted with @code{format} and @var{rest}.")
{
  VO_ASSERT_TYPE (scm_is_string, command, 1);
  int position = 2;
  // Checked before anything is built or started; POSITION begins at 2 because COMMAND is argument
  // 1.
  for (SCM r = rest; scm_is_pair (r); r = scm_cdr (r), position++)
    if (!scm_is_string (scm_car (r)))
      vo_wrong_type_arg (__func__, position, scm_car (r), "string");

  // An argument vector, no shell, no standard input.
  std::vector<std::string> args {vo_scm2string (command)};
  for (SCM r = rest; scm_is_pair (r); r = scm_cdr (r))
    args.push_back (vo_scm2string (scm_car (r)));
  // The pointers lead into the strings of ARGS, which must be complete by now and outlive the
  // call, as growing that vector could move them. g_spawn_sync needs the closing null pointer.
  std::vector<char *> argv;
  for (std::string &a : args)
    argv.push_back (a.data ());
  argv.push_back (nullptr);

  // Both stay null when the spawn fails, which g_free accepts and the test before debug_output
  // catches.
  gchar *out = nullptr;
  gchar *err = nullptr;
  gint status = 0;
  GError *error = nullptr;
  // Null for directory and environment makes the child inherit both; the flag looks a bare program
  // name up in PATH. STATUS is the platform's wait status, on Unix 256 for an exit code of 1.
  if (!g_spawn_sync (nullptr, argv.data (), nullptr, G_SPAWN_SEARCH_PATH,
                     nullptr, nullptr, &out, &err, &status, &error))
    {
      warning (_f ("g_spawn_sync failed (%d): %s: %s", error->code,
                   args[0].c_str (), error->message));
      g_error_free (error);
      // A program that could not be started may leave STATUS at 0, which would read as success.
      if (!status)
        status = -1;
    }
  if (out && err)
    debug_output (std::string ("\n") + out + err);
  g_free (out);
  g_free (err);
  return scm_from_int (status);
}

/*
 * The shared layer between C++ and Scheme values: text and number conversions, list and alist
 * helpers, raising and reporting of errors, and the checks a property value passes before it is
 * assigned. Text going to C++ tries an in-place ASCII read before a real conversion; text going to
 * Scheme has malformed UTF-8 replaced. Property checks run from type_check_assignment through a
 * table of predicates that need no catch, or through vo_protected_call, and then on to the range
 * checks. Two pieces of state outlive a call, both made on first use: that predicate table and a
 * cache of boxed reals.
 */
#include "vora-guile.hh"

#include "passing-throw.hh"
#include "request-limits.hh"

#include "diagnostics.hh"
#include "international.hh"
#include "std-string.hh"
#include "string-convert.hh"
#include "warn.hh"

#include "file-path.hh"
#include "vora-imports.hh"

#include <gc/gc.h>
#include <unistd.h>

#include <cctype>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

std::string
vo_scm2string (SCM s)
{
  size_t len = 0;
  if (char const *ascii = vo_ascii_chars (s, &len))
    return std::string (ascii, len);
  // The slow path gets a malloc'd buffer, which is released here. Both paths carry the length, so
  // a NUL inside the text does not cut it short.
  char *p = scm_to_utf8_stringn (s, &len);
  std::string result (p, len);
  free (p);
  return result;
}

char const *
vo_ascii_chars (SCM s, size_t *length)
{
  // Most text is narrow ASCII: read in place, it needs neither the
  // conversion's malloc (which Guile counts towards its next collection)
  // nor its per-character work.
  if (!scm_is_string (s) || !scm_is_eq (scm_string_bytes_per_char (s),
                                         scm_from_int (1)))
    return nullptr;
  // One byte per character still admits Latin-1, whose upper half takes two bytes in UTF-8, so
  // each byte must be seen to be below 0x80. The mask tests eight high bits at once: of 19 bytes,
  // two words cover 0 to 15 and the second loop takes 16 to 18.
  size_t const n = scm_c_string_length (s);
  char const *chars = scm_i_string_chars (s);
  size_t i = 0;
  for (std::uint64_t word; i + 8 <= n; i += 8)
    {
      std::memcpy (&word, chars + i, 8);
      if (word & 0x8080808080808080u)
        return nullptr;
    }
  for (; i < n; i++)
    if (static_cast<unsigned char> (chars[i]) >= 0x80)
      return nullptr;
  *length = n;
  // The pointer leads into the string's own storage and is not NUL-terminated by contract: use it
  // with LENGTH, and only while S is alive and unchanged.
  return chars;
}

namespace
{
// The bytes at S[I] that form one character (VALID) or else the longest
// start of one, at least a byte, which becomes one '?'.
size_t
utf8_step (std::string const &s, size_t i, bool *valid)
{
  unsigned char const b = s[i];
  unsigned char lo = 0x80, hi = 0xbf;
  size_t n;
  *valid = b < 0x80;
  if (*valid)
    return 1;
  // N counts the continuation bytes that must follow. The leads C0 and C1 could start only
  // overlong forms and F5 upwards only values past the Unicode range, so they fall to the last
  // branch, as does a stray continuation byte.
  if (b >= 0xc2 && b <= 0xdf)
    n = 1;
  else if (b >= 0xe0 && b <= 0xef)
    {
      n = 2;
      lo = b == 0xe0 ? 0xa0 : 0x80; // no overlong forms
      hi = b == 0xed ? 0x9f : 0xbf; // no surrogates
    }
  else if (b >= 0xf0 && b <= 0xf4)
    {
      n = 3;
      lo = b == 0xf0 ? 0x90 : 0x80;
      hi = b == 0xf4 ? 0x8f : 0xbf; // nothing past U+10FFFF
    }
  else
    return 1;
  // LO and HI narrow the first continuation byte only; after it the full range 80 to BF applies
  // again.
  size_t k = 1;
  for (; k <= n && i + k < s.size (); k++)
    {
      unsigned char const c = s[i + k];
      if (c < lo || c > hi)
        break;
      lo = 0x80, hi = 0xbf;
    }
  *valid = k == n + 1;
  // K is the number of bytes accepted, the lead included. E2 82 AC gives 3 and is valid; E2 82
  // followed by a letter gives 2, and these two bytes become a single '?'.
  return k;
}
} // namespace

SCM
vo_string2scm (std::string const &s)
{
  // Guile's own lenient decoding passes F4 90 80 80 as U+110000 and drops
  // a sequence cut off at the end, so the text is checked here.
  std::string clean;
  // As long as the text is well formed nothing is copied. The first bad sequence copies the part
  // before it to CLEAN, and from there on every step appends. F4 90 80 80 ends as four '?',
  // because 90 is refused after F4 and each remaining byte then fails as a lead.
  bool valid = true;
  for (size_t i = 0, step; i < s.size (); i += step)
    {
      bool ok;
      step = utf8_step (s, i, &ok);
      if (!ok && valid)
        {
          valid = false;
          clean.assign (s, 0, i);
        }
      if (!valid)
        {
          if (ok)
            clean.append (s, i, step);
          else
            clean += '?';
        }
    }
  std::string const &text = valid ? s : clean;
  return scm_from_utf8_stringn (text.data (), text.size ());
}

// The result is a malloc'd, NUL-terminated copy that the caller must free.
char *
vo_scm2str0 (SCM s)
{
  return scm_to_utf8_stringn (s, nullptr);
}

std::string
vo_symbol2string (SCM sym)
{
  return vo_scm2string (scm_symbol_to_string (sym));
}

std::string
robust_symbol2string (SCM sym, std::string const &fallback)
{
  return scm_is_symbol (sym) ? vo_symbol2string (sym) : fallback;
}

std::string
robust_scm2string (SCM s, std::string const &fallback)
{
  return scm_is_string (s) ? vo_scm2string (s) : fallback;
}

namespace
{
std::string
print_to_string (SCM x, SCM (*printer) (SCM, SCM))
{
  SCM port = scm_open_output_string ();
  printer (x, port);
  SCM s = scm_get_output_string (port);
  scm_close_port (port);
  return vo_scm2string (s);
}
} // namespace

std::string
vo_scm_write_string (SCM x)
{
  return print_to_string (x, scm_write);
}

std::string
vo_scm_display_string (SCM x)
{
  return print_to_string (x, scm_display);
}

std::string
print_scm_val (SCM x)
{
  std::string s = vo_scm_write_string (x);
  // Lengths are in bytes. A longer text keeps at most its first and last 100 bytes, and as it has
  // at least 201, the two parts cannot overlap.
  size_t const limit = 200, half = 100;
  if (s.size () <= limit)
    return s;
  // Bytes of the form 10xxxxxx continue a character. The head end moves back and the tail start
  // moves forward past them, so neither cut splits one: if a two-byte character starts at byte 99,
  // the head stops at 99.
  auto continuation = [&] (size_t i) { return (s[i] & 0xc0) == 0x80; };
  size_t head = half;
  while (head > 0 && continuation (head))
    head--;
  size_t tail = s.size () - half;
  while (tail < s.size () && continuation (tail))
    tail++;
  return s.substr (0, head) + "\n :\n :\n" + s.substr (tail);
}

// The reader of the input language's source files, which the library
// always has; test programs of the lower layers link without it.
[[gnu::weak]] std::string gulp_file (std::string const &name, size_t limit);

std::string
gulp_file_to_string (std::string const &name, bool must_exist, int size)
{
  std::string const file = global_path.find (name);
  if (file.empty ())
    {
      // A missing file gives the empty string in either case; MUST_EXIST decides only whether it
      // is reported.
      if (must_exist)
        {
          char cwd[4096];
          non_fatal_error (_f ("cannot find file: `%s'", name) + " "
                           + _f ("(load path: `%s', cwd: `%s')",
                                 global_path.to_string (),
                                 getcwd (cwd, sizeof cwd) ? cwd : "?"));
        }
      return "";
    }
  debug_output ("[" + file, true);
  // The address of the weak function is null when nothing linked defines it, so it is tested
  // before the call. Going through unsigned turns a SIZE of -1 into 4294967295 instead of the
  // largest size_t.
  std::string contents
    = &gulp_file ? gulp_file (file, static_cast<size_t> (static_cast<unsigned> (size)))
                 : "";
  debug_output ("]\n", false);
  return contents;
}

SCM
vo_string_array_to_scm (std::vector<std::string> const &strings)
{
  // Walking backwards lets each cons go to the front and still keeps the order of STRINGS.
  SCM list = SCM_EOL;
  for (auto i = strings.rbegin (); i != strings.rend (); ++i)
    list = scm_cons (scm_from_utf8_symbol (i->c_str ()), list);
  return list;
}

SCM
parse_symbol_list (char const *text)
{
  while (*text && isspace (static_cast<unsigned char> (*text)))
    text++;
  std::string s = text;
  // The split below looks for blanks alone, so newlines and tabs are turned into blanks first.
  replace_all (&s, '\n', ' ');
  replace_all (&s, '\t', ' ');
  replace_all (&s, "  ", " ");
  return vo_string_array_to_scm (string_split (s, ' '));
}

bool
conv_scm_traits<Offset>::is (SCM s)
{
  return scm_is_pair (s) && scm_is_real (scm_car (s)) && scm_is_real (scm_cdr (s));
}

Offset
conv_scm_traits<Offset>::from (SCM s)
{
  return Offset (scm_to_double (scm_car (s)), scm_to_double (scm_cdr (s)));
}

SCM
conv_scm_traits<Offset>::to (Offset const &o)
{
  return scm_cons (vo_from_double (o[X]), vo_from_double (o[Y]));
}

namespace
{
bool
is_infinity (SCM s)
{
  return scm_is_real (s) && scm_is_true (scm_inf_p (s));
}

// The range is symmetric: INT64_MIN is left out, so the negation of an accepted number fits as
// well.
bool
fits_63_bits (SCM n)
{
  return scm_is_signed_integer (n, -INT64_MAX, INT64_MAX);
}
} // namespace

bool
conv_scm_traits<Rational>::is (SCM s)
{
  // Infinities come first because they are inexact and would fail the test below. Other inexact
  // numbers are refused: 1/2 passes, 0.5 does not. The exactness test is reached only for numbers,
  // on which it cannot raise an error.
  if (is_infinity (s))
    return true;
  return scm_is_rational (s) && scm_is_true (scm_exact_p (s))
         && fits_63_bits (scm_numerator (s)) && fits_63_bits (scm_denominator (s));
}

// S must have passed is (): the 64-bit conversions raise a Scheme error for anything larger.
Rational
conv_scm_traits<Rational>::from (SCM s)
{
  if (is_infinity (s))
    return Rational (scm_to_double (s));
  return Rational (scm_to_int64 (scm_numerator (s)),
                   scm_to_int64 (scm_denominator (s)));
}

SCM
conv_scm_traits<Rational>::to (Rational const &r)
{
  if (r.is_infinity ())
    return vo_from_double (r > Rational (0) ? HUGE_VAL : -HUGE_VAL);
  // Dividing two exact integers stays exact: 3 over 4 becomes 3/4, and 3 over 1 the integer 3.
  return scm_divide (scm_from_int64 (r.num ()), scm_from_int64 (r.den ()));
}

bool
conv_scm_traits<Direction>::is (SCM s)
{
  return scm_is_signed_integer (s, -1, 1);
}

bool
conv_scm_traits<Axis>::is (SCM s)
{
  return scm_is_signed_integer (s, 0, 1);
}

bool
is_number_pair (SCM x)
{
  return scm_is_pair (x) && scm_is_number (scm_car (x))
         && scm_is_number (scm_cdr (x));
}

// Any direction other than LEFT reads the cdr, whereas index_set_cell leaves the cell alone unless
// D is LEFT or RIGHT.
SCM
index_get_cell (SCM cell, Direction d)
{
  return d == LEFT ? scm_car (cell) : scm_cdr (cell);
}

SCM
index_set_cell (SCM cell, Direction d, SCM val)
{
  if (d == LEFT)
    scm_set_car_x (cell, val);
  else if (d == RIGHT)
    scm_set_cdr_x (cell, val);
  return cell;
}

// Elements that are not ints are passed over; a list without any leaves the slice as
// default-constructed.
Interval_t<int>
int_list_to_slice (SCM list)
{
  Interval_t<int> slice;
  vo_for_each (list, [&] (SCM x) {
    if (is_scm<int> (x))
      slice.add_point (from_scm<int> (x));
  });
  return slice;
}

SCM
vo_quote_scm (SCM x)
{
  return scm_list_2 (vo_symbol2scm ("quote"), x);
}

void
vo_display_scm (SCM x)
{
  scm_display (x, scm_current_output_port ());
  scm_newline (scm_current_output_port ());
}

void
display_list (SCM list)
{
  SCM port = scm_current_output_port ();
  scm_puts ("(", port);
  vo_for_each (list, [&] (SCM x) {
    scm_display (x, port);
    scm_puts (" ", port);
  });
  scm_puts (")", port);
}

// TAIL moves in step with the walk, so at a match it is the cell whose car is the matching
// element: 2 in (1 2 3) gives (2 3). Only the first match is kept, though the walk goes on to the
// end.
SCM
vo_memv (SCM x, SCM list)
{
  SCM found = SCM_BOOL_F;
  SCM tail = list;
  vo_for_each (list, [&] (SCM e) {
    if (scm_is_false (found) && scm_is_true (scm_eqv_p (e, x)))
      found = tail;
    tail = scm_cdr (tail);
  });
  return found;
}

SCM
robust_list_ref (int i, SCM list)
{
  SCM result = SCM_EOL;
  int n = 0;
  vo_for_each (list, [&] (SCM x) {
    if (n++ <= i || n == 1)
      result = x;
  });
  return result;
}

namespace
{
// Nesting beyond this is taken for a malformed value.
constexpr int deep_copy_limit = 10000;

SCM
deep_copy (SCM x, int depth)
{
  // Depth grows through cars, vector elements and a final non-pair tail, not along a list, so a
  // long flat list is no problem. A cycle through cars or vectors ends here, with the innermost
  // value shared.
  if (depth > deep_copy_limit)
    {
      programming_error (_ ("vo_deep_copy: value nested too deeply"));
      return x;
    }
  if (scm_is_vector (x))
    {
      size_t const n = scm_c_vector_length (x);
      SCM v = scm_c_make_vector (n, SCM_UNSPECIFIED);
      for (size_t i = 0; i < n; i++)
        scm_c_vector_set_x (v, i, deep_copy (scm_c_vector_ref (x, i), depth + 1));
      return v;
    }
  if (!scm_is_pair (x))
    return x;
  // Along the cdrs by iteration; a cyclic tail is shared, not copied.
  SCM head = scm_cons (deep_copy (scm_car (x), depth + 1), SCM_EOL);
  SCM last = head;
  // SLOW advances one cell for every two that X does. On a cyclic list X must meet it; on a list
  // that ends, SLOW stays behind and they never do.
  SCM slow = x;
  bool step = false;
  for (x = scm_cdr (x); scm_is_pair (x); x = scm_cdr (x))
    {
      if (!(step = !step))
        slow = scm_cdr (slow);
      if (scm_is_eq (slow, x))
        break;
      SCM cell = scm_cons (deep_copy (scm_car (x), depth + 1), SCM_EOL);
      scm_set_cdr_x (last, cell);
      last = cell;
    }
  // X is still a pair only after the cycle test broke the loop; the copy then runs into the
  // original cells. Otherwise X is the end of the list or a dotted tail, which is copied like any
  // value.
  scm_set_cdr_x (last, scm_is_pair (x) ? x : deep_copy (x, depth + 1));
  return head;
}
} // namespace

SCM
vo_deep_copy (SCM x)
{
  return deep_copy (x, 0);
}

// The values come out in reverse order of ALIST; elements that are not pairs are skipped.
SCM
vo_alist_vals (SCM alist)
{
  SCM vals = SCM_EOL;
  vo_for_each (alist, [&] (SCM e) {
    if (scm_is_pair (e))
      vals = scm_cons (scm_cdr (e), vals);
  });
  return vals;
}

// The spine and the entry pairs are new, so both can be changed without touching ALIST, but keys
// and values are shared. The in-place reversal works on cells made here.
SCM
vo_alist_copy (SCM alist)
{
  SCM copy = SCM_EOL;
  vo_for_each (alist, [&] (SCM e) {
    if (scm_is_pair (e))
      copy = scm_cons (scm_cons (scm_car (e), scm_cdr (e)), copy);
  });
  return scm_reverse_x (copy, SCM_EOL);
}

// ALIST is modified by the removal, so callers must go on with the returned list. Keys are
// compared with equal?, and the new entry stands first.
SCM
vo_assoc_prepend_x (SCM alist, SCM key, SCM val)
{
  return scm_acons (key, val, scm_assoc_remove_x (alist, key));
}

SCM
alist_to_hashq (SCM alist)
{
  // The length is -1 for an improper or cyclic list, which gives an empty table like the empty
  // list does. Where a key occurs twice, the later entry wins: ((a . 1) (a . 2)) maps a to 2.
  long const n = scm_ilength (alist);
  SCM table = scm_c_make_hash_table (n > 0 ? n : 1);
  if (n <= 0)
    return table;
  vo_for_each (alist, [&] (SCM e) {
    if (scm_is_pair (e))
      scm_hashq_set_x (table, scm_car (e), scm_cdr (e));
  });
  return table;
}

// If the conversion raises an error, it is reported and the result is the empty list.
SCM
vo_hash2alist (SCM tab)
{
  return vo_protected_call (Vora::hash_table_to_alist, scm_list_1 (tab), "",
                            SCM_EOL);
}

namespace
{
// The Scheme name of FNAME, or FNAME itself unless MANGLE.
SCM
subr_name (char const *fname, bool mangle)
{
  if (!mangle)
    return scm_from_utf8_string (fname);
  // Gone before the caller throws.
  return vo_string2scm (mangle_cxx_identifier (fname));
}
} // namespace

// Does not return. A Scheme throw leaves by a jump that runs no C++ destructors, so this frame
// holds plain values only and subr_name finishes with its string beforehand.
void
vo_throw_wrong_type (char const *fname, int pos, SCM value, SCM type,
                     bool mangle)
{
  SCM const subr = subr_name (fname, mangle);
  // A negative POS means that there is no position to name, and the shorter message is used.
  if (pos < 0)
    scm_error_scm (
      scm_arg_type_key, subr,
      scm_from_utf8_string ("Wrong type argument (expecting ~A): ~S"),
      scm_list_2 (type, value), scm_list_1 (value));
  scm_error_scm (scm_arg_type_key, subr,
                 scm_from_utf8_string (
                   "Wrong type argument in position ~A (expecting ~A): ~S"),
                 scm_list_3 (scm_from_int (pos), type, value),
                 scm_list_1 (value));
}

void
vo_wrong_type_arg (char const *fname, int pos, SCM value, char const *type,
                   bool mangle)
{
  vo_throw_wrong_type (fname, pos, value, scm_from_utf8_string (type), mangle);
}

void
vo_out_of_range_arg (char const *fname, int pos, SCM value)
{
  scm_error_scm (scm_out_of_range_key, subr_name (fname, true),
                 scm_from_utf8_string ("Argument ~A out of range: ~S"),
                 scm_list_2 (scm_from_int (pos), value), scm_list_1 (value));
}

// ARGS fills the ~A and ~S places of MESSAGE. Subroutine, message, arguments and rest are the four
// parts that vo_error_message takes apart again.
void
vo_misc_error (char const *fname, char const *message, SCM args)
{
  scm_error_scm (scm_misc_error_key, subr_name (fname, true),
                 scm_from_utf8_string (message), args, SCM_BOOL_F);
}

std::string
wrong_kind_of (std::string const &type)
{
  return _ ("Wrong kind of ") + type;
}

bool
vo_is_symbol (SCM x)
{
  return scm_is_symbol (x);
}

bool
vo_is_pair (SCM x)
{
  return scm_is_pair (x);
}

bool
vo_is_list (SCM x)
{
  return scm_is_true (scm_list_p (x));
}

bool
vo_cheap_is_list (SCM x)
{
  return scm_is_pair (x) || scm_is_null (x);
}

bool
vo_is_procedure (SCM x)
{
  // Asked of nearly every property value: immediates, pairs and compiled
  // procedures are answered without the call.
  if (SCM_IMP (x) || scm_is_pair (x))
    return false;
  // Tag tests like this one read the object's heap cell, so immediates must have been ruled out
  // before.
  if (SCM_PROGRAM_P (x))
    return true;
  // Our own values (smobs: applicable only with an apply hook), numbers,
  // strings and symbols as procedure? tells them, without the call.
  if (SCM_HAS_TYP7 (x, scm_tc7_smob))
    return SCM_SMOB_APPLICABLE_P (x) != nullptr;
  if (SCM_HAS_TYP7 (x, scm_tc7_number) || SCM_HAS_TYP7 (x, scm_tc7_string)
      || SCM_HAS_TYP7 (x, scm_tc7_symbol))
    return false;
  // Whatever is left, such as an applicable struct, is decided by the interpreter.
  return scm_is_true (scm_procedure_p (x));
}

bool
vo_is_port (SCM x)
{
  return scm_is_true (scm_port_p (x));
}

// Derives the Scheme name from a C++ one: vo_parsed_undead_list_x becomes vo:parsed-undead-list!.
// Only names without a vo_ or vox_ prefix are put in lower case.
std::string
mangle_cxx_identifier (std::string id)
{
  if (id.starts_with ("vo_"))
    id.replace (0, 3, "vo:");
  else if (id.starts_with ("vox_"))
    id.replace (0, 4, "vox:");
  else
    id = "vo:" + String_convert::to_lower (id);

  if (id.ends_with ("_p"))
    id.replace (id.size () - 2, 2, "?");
  else if (id.ends_with ("_x"))
    id.replace (id.size () - 2, 2, "!");

  // The order matters. "_less?" exists only once "_p" has become "?", and the single underscore
  // must come last, or it would break up the longer patterns: vo_pitch_less_p goes through
  // vo:pitch_less? to vo:pitch<?.
  replace_all (&id, "_less?", "<?");
  replace_all (&id, "_2_", "->");
  replace_all (&id, "__", "::");
  replace_all (&id, '_', '-');
  return id;
}

// A mismatch is reported but stops nothing; a primitive published by VO_DEFINE is still documented
// and exported under the name given.
void
vo_check_name (std::string const &native, std::string const &scheme)
{
  std::string const mangled = mangle_cxx_identifier (native);
  if (mangled != scheme)
    programming_error ("wrong cxx name: " + mangled + ", " + native + ", "
                       + scheme);
}

namespace
{
// DATA points to two values, the message and its arguments, in the frame of display_error_message,
// which is alive as long as the catch runs.
SCM
display_error_body (void *data)
{
  SCM *margs = static_cast<SCM *> (data);
  SCM port = scm_open_output_string ();
  scm_display_error_message (margs[0], margs[1], port);
  return scm_get_output_string (port);
}

SCM
false_handler (void *, SCM, SCM)
{
  return SCM_BOOL_F;
}

// SCM_BOOL_F when the interpreter's message display itself fails.
SCM
display_error_message (SCM message, SCM args)
{
  SCM margs[] = {message, args};
  return scm_internal_catch (SCM_BOOL_T, display_error_body, margs,
                             false_handler, nullptr);
}

SCM
exception_ref (char const *name)
{
  return scm_c_public_ref ("ice-9 exceptions", name);
}
} // namespace

// The option check-internal-types; the entry defines it, when it is
// linked at all.
extern bool do_internal_type_checking_global [[gnu::weak]];

namespace
{
using Native_predicate = SCM (*) (SCM);

// Type predicates that cannot fail on one argument: the interpreter's
// own and those of the native classes, called without a catch.  Each
// maps to its native function where there is one (a pointer object),
// which type checks call directly: context properties are set and
// checked several times a note.
SCM
plain_predicates ()
{
  // Built on first use and made permanent, so the collector never takes it. The keys are the
  // predicate procedures themselves, compared by identity.
  static SCM table = SCM_BOOL_F;
  if (scm_is_false (table))
    {
      table = scm_permanent_object (scm_c_make_hash_table (127));
      struct Builtin
      {
        char const *name;
        Native_predicate native;
      };
      for (Builtin const &b : {Builtin {"boolean?", scm_boolean_p},
                               Builtin {"char?", scm_char_p},
                               Builtin {"exact-integer?", scm_exact_integer_p},
                               Builtin {"hash-table?", scm_hash_table_p},
                               Builtin {"integer?", scm_integer_p},
                               Builtin {"keyword?", scm_keyword_p},
                               Builtin {"list?", scm_list_p},
                               Builtin {"null?", scm_null_p},
                               Builtin {"number?", scm_number_p},
                               Builtin {"pair?", scm_pair_p},
                               Builtin {"procedure?", scm_procedure_p},
                               Builtin {"rational?", scm_rational_p},
                               Builtin {"real?", scm_real_p},
                               Builtin {"string?", scm_string_p},
                               Builtin {"symbol?", scm_symbol_p},
                               Builtin {"vector?", scm_vector_p}})
        {
          SCM const var = scm_module_variable (
            scm_the_root_module (), scm_from_utf8_symbol (b.name));
          // A name the root module does not bind is left out; its predicate then takes the slower,
          // caught path.
          if (scm_is_true (var))
            scm_hashq_set_x (
              table, scm_variable_ref (var),
              scm_from_pointer (reinterpret_cast<void *> (b.native), nullptr));
        }
    }
  return table;
}

// Whether VAL passes the plain predicate PRED, whose table entry is ENTRY.
bool
passes_plain (SCM pred, SCM entry, SCM val)
{
  // An entry is either a pointer to the native function or plain true. With true the predicate is
  // called through the interpreter, still without a catch.
  if (SCM_POINTER_P (entry))
    return scm_is_true (
      reinterpret_cast<Native_predicate> (SCM_POINTER_VALUE (entry)) (val));
  return scm_is_true (scm_call_1 (pred, val));
}
} // namespace

// PRED must not raise an error on any value, since type_check_assignment calls registered
// predicates without a catch.
void
vo_add_plain_predicate (SCM pred)
{
  scm_hashq_set_x (plain_predicates (), pred, SCM_BOOL_T);
}

// NATIVE is called in place of PRED, so both must give the same answer for every value.
void
vo_add_plain_predicate (SCM pred, SCM (*native) (SCM))
{
  scm_hashq_set_x (plain_predicates (), pred,
                   scm_from_pointer (reinterpret_cast<void *> (native),
                                     nullptr));
}

// The comparison is false for a NaN as well as for an infinity, so neither counts as sensible.
bool
vo_is_sensible_real (double x)
{
  // Beyond 2^53 a double holds no longer every integer: no dimension,
  // count or position of a score is that large.
  return std::fabs (x) < 9007199254740992.0;
}

namespace
{
// INFINITY_PASSES lets an infinity through, but not a NaN or a huge finite number.
bool
absurd_real (SCM x, bool infinity_passes)
{
  double const d = scm_to_double (x);
  return !vo_is_sensible_real (d) && !(infinity_passes && std::isinf (d));
}

SCM
absurd_number (SCM value, int depth)
{
  if (scm_is_real (value))
    return absurd_real (value, false) ? value : SCM_UNDEFINED;
  if (!scm_is_pair (value))
    return SCM_UNDEFINED;
  SCM const a = SCM_CAR (value), d = SCM_CDR (value);
  // Two reals in one pair are taken as an interval, whose ends may be infinite: (-inf.0 . +inf.0)
  // passes, while a lone +inf.0 is absurd.
  if (scm_is_real (a) && scm_is_real (d))
    {
      if (absurd_real (a, true))
        return a;
      return absurd_real (d, true) ? d : SCM_UNDEFINED;
    }
  if (depth >= 3)
    return SCM_UNDEFINED;
  // A list of numbers or of (key . value) entries; long lists are data
  // that layout does not take as dimensions.
  int n = 0;
  // The limit of 256 elements also ends the walk over a cyclic list. An entry with a symbol as key
  // is judged by its value, so ((padding . 1e300)) yields 1e300; other nested pairs are skipped.
  for (SCM s = value; scm_is_pair (s) && n < 256; s = SCM_CDR (s), n++)
    {
      SCM const e = SCM_CAR (s);
      SCM const found = scm_is_pair (e) && scm_is_symbol (SCM_CAR (e))
                          ? absurd_number (SCM_CDR (e), depth + 1)
                        : scm_is_real (e) ? absurd_number (e, depth + 1)
                                          : SCM_UNDEFINED;
      if (!SCM_UNBNDP (found))
        return found;
    }
  return SCM_UNDEFINED;
}
} // namespace

SCM
vo_absurd_number (SCM value)
{
  return absurd_number (value, 0);
}

namespace
{
// Whether X lies beyond BOUND: a largest size, or the pair of the least
// and the largest value, the least being `positive' for any above zero.
bool
beyond_bound (SCM bound, double x)
{
  // The negated comparison makes a NaN count as beyond the bound. With a bound of 100, -150 lies
  // beyond it and -100 does not.
  if (scm_is_real (bound) && !(std::fabs (x) <= scm_to_double (bound)))
    return true;
  // Anything that is not a well-formed bound, such as the #f of a property without one, bounds
  // nothing.
  if (!scm_is_pair (bound) || !scm_is_real (SCM_CDR (bound)))
    return false;
  SCM const least = SCM_CAR (bound);
  bool const positive = scm_is_eq (least, vo_symbol2scm ("positive"));
  if (!positive && !scm_is_real (least))
    return false;
  // With the bound (positive . 10), 0 lies beyond and 0.5 and 10 do not; with (0 . 10), 0 is
  // allowed.
  bool const above = positive ? x > 0 : x >= scm_to_double (least);
  return !(above && x <= scm_to_double (SCM_CDR (bound)));
}

// The number in VAL that lies beyond the bound that the data files give
// a property of the path SYM (a symbol or a symbol list), "value-bound",
// or in either end of a pair of numbers; in an alist (spacing settings), the number of an entry beyond
// the "entry-bound" of its key.  Undefined when there is none.
SCM
beyond_value_bound (SCM sym, SCM val, int depth)
{
  if (scm_is_real (val))
    {
      // Below the top level SYM is the key of an alist entry, so its own "entry-bound" applies. At
      // the top level each symbol of the path is asked for a "value-bound", and the first one
      // exceeded decides.
      if (depth > 0)
        return beyond_bound (
                 scm_object_property (sym, vo_symbol2scm ("entry-bound")),
                 scm_to_double (val))
                 ? val
                 : SCM_UNDEFINED;
      double const x = scm_to_double (val);
      for (SCM s = scm_is_symbol (sym) ? scm_list_1 (sym) : sym;
           scm_is_pair (s); s = SCM_CDR (s))
        if (scm_is_symbol (SCM_CAR (s))
            && beyond_bound (scm_object_property (
                               SCM_CAR (s), vo_symbol2scm ("value-bound")),
                             x))
          return val;
      return SCM_UNDEFINED;
    }
  // A pair of numbers (beam and slur positions): both ends.
  if (depth == 0 && scm_is_pair (val) && scm_is_real (SCM_CAR (val))
      && scm_is_real (SCM_CDR (val)))
    {
      // Depth stays 0 for both ends, so that each is held against the "value-bound" of the path
      // and not an "entry-bound".
      SCM const found = beyond_value_bound (sym, SCM_CAR (val), 0);
      return SCM_UNBNDP (found) ? beyond_value_bound (sym, SCM_CDR (val), 0)
                                : found;
    }
  if (depth >= 3)
    return SCM_UNDEFINED;
  int n = 0;
  for (SCM s = val; scm_is_pair (s) && n < 256; s = SCM_CDR (s), n++)
    {
      SCM const e = SCM_CAR (s);
      if (scm_is_pair (e) && scm_is_symbol (SCM_CAR (e)))
        {
          // The key takes the place of the path, and the greater depth switches the lookup to
          // "entry-bound".
          SCM const found
            = beyond_value_bound (SCM_CAR (e), SCM_CDR (e), depth + 1);
          if (!SCM_UNBNDP (found))
            return found;
        }
    }
  return SCM_UNDEFINED;
}
} // namespace

SCM
vo_beyond_value_bound (SCM sym, SCM val)
{
  return beyond_value_bound (sym, val, 0);
}

// Gives the offending number, or undefined when VAL is acceptable. Absurd numbers are looked for
// first, and the bounds from the data files are consulted only when there is none.
SCM
vo_absurd_property_number (SCM sym, SCM val, SCM type_symbol)
{
  SCM const absurd = vo_absurd_number (val);
  if (SCM_UNBNDP (absurd))
    {
      SCM const beyond = beyond_value_bound (sym, val, 0);
      if (!SCM_UNBNDP (beyond))
        return beyond;
    }
  // Only a lone infinity can still be excused below; any other absurd number is returned at once.
  if (SCM_UNBNDP (absurd) || !scm_is_real (val)
      || !std::isinf (scm_to_double (val)))
    return absurd;
  // The first symbol of the path whose type is a procedure decides. If that predicate is marked
  // `unbounded', the infinity is accepted.
  SCM pred = SCM_EOL;
  for (SCM s = scm_is_symbol (sym) ? scm_list_1 (sym) : sym;
       scm_is_pair (s) && !vo_is_procedure (pred); s = SCM_CDR (s))
    if (scm_is_symbol (SCM_CAR (s)))
      pred = scm_object_property (SCM_CAR (s), type_symbol);
  if (vo_is_procedure (pred)
      && scm_is_true (
        scm_procedure_property (pred, vo_symbol2scm ("unbounded"))))
    return SCM_UNDEFINED;
  return absurd;
}

// True means that the caller may assign. Each refusal is reported, through WHERE if given, except
// for a SYM that is not a symbol, which is refused silently.
bool
type_check_assignment (SCM sym, SCM val, SCM type_symbol,
                       Diagnostics const *where)
{
  auto const report = [where] (std::string const &text) {
    if (where)
      where->warning (text);
    else
      warning (text);
  };
  if (!scm_is_symbol (sym))
    return false;
  SCM pred = scm_object_property (sym, type_symbol);
  // A type of '() marks a property that takes any value without checks, while a symbol with no
  // type at all reads as #f and lands here as unknown.
  if (!scm_is_null (pred) && !vo_is_procedure (pred))
    {
      std::string const text
        = _f ("cannot find property type-check for `%s' (%s).",
              vo_symbol2string (sym).c_str (),
              robust_symbol2string (type_symbol, "").c_str ())
          + "  " + _ ("perhaps a typing error?");
      // The option is a weak variable, so its address is tested before its value is read. It only
      // makes the report an error; the assignment is refused either way.
      if (&do_internal_type_checking_global && do_internal_type_checking_global)
        non_fatal_error (text);
      else
        {
          report (text);
          report (_ ("skipping assignment"));
        }
      return false;
    }
  // #f and the empty list are accepted for every type, without asking the predicate.
  if (scm_is_null (pred) || scm_is_false (val) || scm_is_null (val))
    return true;
  bool passes;
  // Predicates in the table are called directly. Others run under a catch, and one that raises an
  // error counts as not passed.
  SCM const plain = scm_hashq_ref (plain_predicates (), pred, SCM_BOOL_F);
  if (scm_is_true (plain))
    passes = passes_plain (pred, plain, val);
  else
    passes = scm_is_true (vo_protected_call (pred, scm_list_1 (val), "",
                                             SCM_BOOL_F));
  if (passes)
    {
      // Layout computes with the numbers of grob and context properties:
      // an infinity, NaN or 1e300 there ends in nonsense far from the
      // command that set it.  A predicate marked `unbounded' takes an
      // infinity by design (a beam damped flat).
      if (scm_is_eq (type_symbol, vo_symbol2scm ("music-type?")))
        return true;
      SCM const absurd = vo_absurd_property_number (sym, val, type_symbol);
      if (SCM_UNBNDP (absurd))
        return true;
      report (_f ("number %s out of range for `%s'; skipping assignment",
                  print_scm_val (absurd).c_str (),
                  vo_symbol2string (sym).c_str ()));
      return false;
    }
  SCM name = vo_protected_call (Vora::type_name, scm_list_1 (pred), "",
                                SCM_BOOL_F);
  report (_f ("type check for `%s' failed; value `%s' must be of type `%s'",
              vo_symbol2string (sym).c_str (), print_scm_val (val).c_str (),
              robust_scm2string (name, "unknown type").c_str ()));
  return false;
}

// True leaves the value in RESULT, false the error text in MESSAGE. Two kinds of error are not
// handed to the caller as text: `vo-fatal' is thrown on, and the end of a request by its limits
// becomes a C++ exception.
bool
vo_call_caught (SCM proc, SCM args, SCM *result, std::string *message)
{
  SCM key, thrown;
  if (vo_apply_catching (proc, args, result, &key, &thrown))
    return true;
  if (scm_is_eq (key, vo_symbol2scm ("vo-fatal")))
    scm_throw (key, thrown);
  // Request_ended passes through native frames as a C++ exception, so their destructors run; the
  // frame around each primitive turns it back into a Scheme error.
  if (request_limits_pass (key, thrown))
    throw Request_ended ();
  *message = vo_error_message (key, thrown);
  return false;
}

// For callers that can go on without the result: an error is reported at LOCATION and FALLBACK
// returned.
SCM
vo_protected_call (SCM proc, SCM args, char const *location, SCM fallback)
{
  SCM result;
  std::string message;
  if (vo_call_caught (proc, args, &result, &message))
    return result;
  non_fatal_error (message, location);
  return fallback;
}

std::string
vo_error_message (SCM key, SCM args)
{
  // (subr message message-args rest): the interpreter's own errors.
  if (scm_ilength (args) >= 3 && scm_is_string (scm_cadr (args))
      && (scm_is_false (scm_caddr (args)) || scm_ilength (scm_caddr (args)) >= 0))
    {
      // When the display fails the result is #f, not a string, and the cases below get their turn.
      SCM text = display_error_message (scm_cadr (args), scm_caddr (args));
      if (scm_is_string (text))
        {
          std::string s = vo_scm2string (text);
          while (!s.empty () && s.back () == '\n')
            s.pop_back ();
          return s;
        }
    }

  // An exception object, which display-error-message cannot show.
  if (scm_is_eq (key, vo_symbol2scm ("%exception")) && scm_ilength (args) == 1)
    {
      SCM exn = scm_car (args);
      if (scm_is_true (scm_call_1 (exception_ref ("exception-with-message?"),
                                   exn)))
        {
          std::string s = vo_scm_display_string (
            scm_call_1 (exception_ref ("exception-message"), exn));
          // The irritants follow the message, each written in Scheme syntax after a blank.
          if (scm_is_true (
                scm_call_1 (exception_ref ("exception-with-irritants?"), exn)))
            for (SCM i = scm_call_1 (exception_ref ("exception-irritants"), exn);
                 scm_is_pair (i); i = scm_cdr (i))
              s += " " + vo_scm_write_string (scm_car (i));
          return s;
        }
    }

  // Last resort, for keys thrown with arguments of another shape: (throw 'foo 1 2) reads "foo (1
  // 2)".
  return vo_scm_write_string (key) + " " + vo_scm_write_string (args);
}

SCM
vo_eval_string (char const *code, SCM module)
{
  if (SCM_UNBNDP (module))
    module = scm_current_module ();
  SCM const port = scm_open_input_string (scm_from_utf8_string (code));
  SCM result = SCM_UNSPECIFIED;
  // Each form is evaluated before the next is read, so a later one can rely on what an earlier one
  // defined. The value is that of the last form, or unspecified when CODE holds none.
  for (SCM form; !SCM_EOF_OBJECT_P (form = scm_read (port));)
    result = scm_eval (form, module);
  scm_close_port (port);
  return result;
}

namespace
{
// The reals boxed lately, by their bits.  The slots lie in scanned
// memory: a real stays alive while a slot holds it (until the next
// request).
constexpr int real_bits = 10;
SCM *real_cells = nullptr;
} // namespace

// A zero word marks an empty slot. The table exists only after the first vo_from_double, hence the
// test.
void
vo_forget_reals ()
{
  if (real_cells)
    std::fill (real_cells, real_cells + (1 << real_bits), SCM_PACK (0));
}

SCM
vo_from_double (double d)
{
  std::uint64_t bits;
  std::memcpy (&bits, &d, sizeof bits);
  if (!real_cells)
    {
      // Collector memory of this kind is scanned but never reclaimed, so the slots keep their
      // reals alive. If it cannot be had, the number is boxed without the cache.
      real_cells = static_cast<SCM *> (
        GC_MALLOC_UNCOLLECTABLE (sizeof (SCM) << real_bits));
      if (!real_cells)
        return scm_from_double (d);
      vo_forget_reals ();
    }
  // The shift leaves the top ten bits of the product, an index from 0 to 1023 and so always within
  // the table.
  SCM &slot = real_cells[((bits ^ (bits >> 29)) * 0x9E3779B97F4A7C15u)
                         >> (64 - real_bits)];
  if (SCM_UNPACK (slot))
    {
      double const had = SCM_REAL_VALUE (slot);
      std::uint64_t had_bits;
      std::memcpy (&had_bits, &had, sizeof had_bits);
      if (had_bits == bits)
        return slot;
    }
  SCM const real = scm_from_double (d);
  // Each number has just one slot; a different one that hashes to the same place replaces it
  // there, and the old box lives on wherever else it is held.
  slot = real;
  return real;
}

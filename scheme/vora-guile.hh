#ifndef VORA_GUILE_HH
#define VORA_GUILE_HH

#include "axis.hh"
#include "direction.hh"
#include "interval.hh"
#include "offset.hh"
#include "rational.hh"

#include <libguile.h>

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <string>
#include <vector>

class Diagnostics;

// An interned symbol made once per use site and kept for the whole run.
#define vo_symbol2scm(name)                                                    \
  ([] {                                                                        \
    static SCM const sym = scm_gc_protect_object (scm_from_utf8_symbol (name)); \
    return sym;                                                                \
  }())

// Scheme text in and out, as UTF-8; invalid input bytes are replaced.
std::string vo_scm2string (SCM s);
// The characters of the string S when all are ASCII (then they are its
// UTF-8 bytes too), with their number in *LENGTH; else null.  Valid
// while S is alive.
char const *vo_ascii_chars (SCM s, size_t *length);
SCM vo_string2scm (std::string const &s);
// A malloc'd NUL-terminated copy; the caller frees it.
char *vo_scm2str0 (SCM s);
std::string vo_symbol2string (SCM sym);
std::string robust_symbol2string (SCM sym, std::string const &fallback);
std::string robust_scm2string (SCM s, std::string const &fallback);
// The written form of X, as `write' prints it.
std::string vo_scm_write_string (SCM x);
// The displayed form of X, as `display' prints it.
std::string vo_scm_display_string (SCM x);
// The written form cut for messages: past 200 bytes, the first and last
// 100 (at character boundaries) around "\n :\n :\n".
std::string print_scm_val (SCM x);
// The contents of NAME found on the search path, at most SIZE bytes (all
// of them for 0 or a negative SIZE); a missing file is an error when
// MUST_EXIST, and gives "".
std::string gulp_file_to_string (std::string const &name, bool must_exist,
                                 int size);
// Symbols of the strings, in order.
SCM vo_string_array_to_scm (std::vector<std::string> const &strings);
// Symbols of a blank-, tab- or newline-separated list of names.
SCM parse_symbol_list (char const *text);

// D as a Scheme real.  Reals are immutable, so a value boxed lately is
// handed out again: a score stores the same few values (zero, the
// infinities of empty intervals, the extents of one glyph) tens of
// thousands of times.  The cache is emptied at every request.
SCM vo_from_double (double d);
// Empties that cache.
void vo_forget_reals ();

// Conversions of native types: from_scm, to_scm and is_scm.
template <class T>
struct conv_scm_traits;

template <class T>
inline T
from_scm (SCM s)
{
  return conv_scm_traits<T>::from (s);
}

template <class T>
inline SCM
to_scm (T const &v)
{
  return conv_scm_traits<T>::to (v);
}

template <class T>
inline bool
is_scm (SCM s)
{
  return conv_scm_traits<T>::is (s);
}

// Exact integers in range, and nothing else (not 2.0).
template <std::integral T>
struct conv_scm_traits<T>
{
  static bool is (SCM s)
  {
    if constexpr (std::is_signed_v<T>)
      return scm_is_signed_integer (s, std::numeric_limits<T>::min (),
                                    std::numeric_limits<T>::max ());
    else
      return scm_is_unsigned_integer (s, 0, std::numeric_limits<T>::max ());
  }
  static T from (SCM s)
  {
    if constexpr (std::is_signed_v<T>)
      return static_cast<T> (
        scm_to_signed_integer (s, std::numeric_limits<T>::min (),
                               std::numeric_limits<T>::max ()));
    else
      return static_cast<T> (
        scm_to_unsigned_integer (s, 0, std::numeric_limits<T>::max ()));
  }
  static SCM to (T v)
  {
    if constexpr (std::is_signed_v<T>)
      return scm_from_int64 (v);
    else
      return scm_from_uint64 (v);
  }
};

template <>
struct conv_scm_traits<bool>
{
  static bool is (SCM s) { return scm_is_bool (s); }
  static bool from (SCM s) { return scm_is_true (s); }
  static SCM to (bool b) { return scm_from_bool (b); }
};

template <>
struct conv_scm_traits<double>
{
  static bool is (SCM s) { return scm_is_real (s); }
  static double from (SCM s) { return scm_to_double (s); }
  static SCM to (double d) { return vo_from_double (d); }
};

template <>
struct conv_scm_traits<std::string>
{
  static bool is (SCM s) { return scm_is_string (s); }
  static std::string from (SCM s) { return vo_scm2string (s); }
  static SCM to (std::string const &s) { return vo_string2scm (s); }
};

// A pair of reals (x . y).
template <>
struct conv_scm_traits<Offset>
{
  static bool is (SCM s);
  static Offset from (SCM s);
  static SCM to (Offset const &o);
};

// An exact rational whose parts fit in 63 bits, or an infinity.
template <>
struct conv_scm_traits<Rational>
{
  static bool is (SCM s);
  static Rational from (SCM s);
  static SCM to (Rational const &r);
};

// An exact integer -1, 0 or 1.
template <>
struct conv_scm_traits<Direction>
{
  static bool is (SCM s);
  static Direction from (SCM s) { return static_cast<Direction> (scm_to_int (s)); }
  static SCM to (Direction d) { return scm_from_int (d); }
};

// An exact integer 0 or 1.
template <>
struct conv_scm_traits<Axis>
{
  static bool is (SCM s);
  static Axis from (SCM s) { return static_cast<Axis> (scm_to_int (s)); }
  static SCM to (Axis a) { return scm_from_int (a); }
};

// A pair of any numbers.
bool is_number_pair (SCM x);

// A pair indexed by direction: the car for -1, the cdr otherwise.
SCM index_get_cell (SCM cell, Direction d);
// Sets the car for -1, the cdr for +1, nothing for 0; returns CELL.
SCM index_set_cell (SCM cell, Direction d, SCM val);

// The smallest interval holding every integer of the list (others are
// skipped).
Interval_t<int> int_list_to_slice (SCM list);
// Calls F on every element of LIST up to its first tail that is not a
// pair, and stops at a cycle; an F that returns bool stops the walk with
// false.
template <class F>
void
vo_for_each (SCM list, F f)
{
  SCM slow = list;
  for (bool step = false; scm_is_pair (list); list = scm_cdr (list))
    {
      if constexpr (std::is_same_v<decltype (f (list)), bool>)
        {
          if (!f (scm_car (list)))
            return;
        }
      else
        f (scm_car (list));
      if ((step = !step))
        continue;
      slow = scm_cdr (slow);
      if (scm_is_eq (slow, scm_cdr (list)))
        return;
    }
}

// The elements of a list that convert to T.
template <class T>
std::vector<T>
from_scm_list (SCM list)
{
  std::vector<T> v;
  vo_for_each (list, [&] (SCM x) {
    if (is_scm<T> (x))
      v.push_back (from_scm<T> (x));
  });
  return v;
}

// Lists.  Every walk stops at a non-pair tail and at a cycle.
SCM vo_quote_scm (SCM x);
extern "C" void vo_display_scm (SCM x);
// "(", every element displayed and followed by a blank, ")".
void display_list (SCM list);
SCM vo_memv (SCM x, SCM list);
// Element I of a non-empty list, or its last element.
SCM robust_list_ref (int i, SCM list);
// New pairs and vectors all through; cyclic tails are shared.
SCM vo_deep_copy (SCM x);
// The values of an alist in reverse order.
SCM vo_alist_vals (SCM alist);
SCM vo_alist_copy (SCM alist);
SCM vo_assoc_prepend_x (SCM alist, SCM key, SCM val);
// An eq? hash table of the entries, the last of a repeated key winning.
SCM alist_to_hashq (SCM alist);
SCM vo_hash2alist (SCM tab);

// Predicates as real functions (several interpreter tests are macros), so
// that their addresses can key the type-name table.
bool vo_is_symbol (SCM x);
bool vo_is_pair (SCM x);
bool vo_is_list (SCM x);
bool vo_cheap_is_list (SCM x);
bool vo_is_procedure (SCM x);
bool vo_is_port (SCM x);

// The Scheme name of a native identifier: vo_foo_p gives vo:foo?,
// Tie::calc_control_points gives vo:tie::calc-control-points.
std::string mangle_cxx_identifier (std::string id);
// Reports a programming error when NATIVE does not mangle to SCHEME.
void vo_check_name (std::string const &native, std::string const &scheme);

// Documentation of primitives: the procedure property `documentation' and
// the table behind vo:get-all-function-documentation.  Nothing is recorded
// for an empty DOC.
void vo_add_function_documentation (SCM proc, std::string const &name,
                                    std::string const &args,
                                    std::string const &doc);

// Notes PRED as a type predicate that cannot fail: type checks call it
// without a catch.
void vo_add_plain_predicate (SCM pred);
// The same, with the native function that PRED calls: checks call it
// directly.
void vo_add_plain_predicate (SCM pred, SCM (*native) (SCM));

// Type names for argument errors, keyed by the predicate's address.
void vo_add_type_predicate_address (void const *pred, std::string const &name);
std::string predicate_address_to_typename (void const *pred);

template <typename R>
void
vo_add_type_predicate (R (*pred) (SCM), std::string const &name)
{
  vo_add_type_predicate_address (reinterpret_cast<void const *> (pred), name);
}

template <typename R>
std::string
predicate_to_typename (R (*pred) (SCM))
{
  return predicate_address_to_typename (reinterpret_cast<void const *> (pred));
}

// Argument errors.  They take only plain text and Scheme values, so that
// no native object with a destructor is alive in the caller's frame when
// the throw skips it.

// The interpreter's wrong-type error for argument POS (none when
// negative) of the native function FNAME, named in its Scheme form
// unless MANGLE is false, expecting TYPE.
[[noreturn]] void vo_throw_wrong_type (char const *fname, int pos, SCM value,
                                       SCM type, bool mangle = true);
[[noreturn]] void vo_wrong_type_arg (char const *fname, int pos, SCM value,
                                     char const *type, bool mangle = true);
// The interpreter's out-of-range error for argument POS of FNAME.
[[noreturn]] void vo_out_of_range_arg (char const *fname, int pos, SCM value);
// A misc-error of FNAME with MESSAGE, a format template over ARGS.
[[noreturn]] void vo_misc_error (char const *fname, char const *message,
                                 SCM args);

// The same, expecting the type of PRED.
template <typename R>
[[noreturn]] void
vo_wrong_type_pred (R (*pred) (SCM), SCM value, int pos, char const *fname)
{
  SCM type;
  {
    type = vo_string2scm (predicate_to_typename (pred));
  }
  vo_throw_wrong_type (fname, pos, value, type);
}

// The same for a smob argument that PRED, the type predicate of the smob
// type holding the expected class, names; a smob of that type holding an
// object of another class is the "Wrong kind of " that type.
std::string wrong_kind_of (std::string const &type);

template <typename R>
[[noreturn]] void
vo_wrong_smob_arg (R (*pred) (SCM), SCM value, int pos, char const *fname)
{
  SCM type;
  {
    std::string name = predicate_to_typename (pred);
    type = vo_string2scm (pred (value) ? wrong_kind_of (name) : name);
  }
  vo_throw_wrong_type (fname, pos, value, type);
}

// Inside a dynwind context: the messages that Scheme code gives without a
// place go to WHERE until the context ends, by any exit.
void dynwind_callback_place (Diagnostics const *where);

// Whether VAL may be stored under the property SYM, by the predicate
// that SYM carries as its object property TYPE_SYMBOL (music-type?,
// translation-type?, backend-type?); reports why not, located at WHERE
// when given.  #f and '() pass.
bool type_check_assignment (SCM sym, SCM val, SCM type_symbol,
                            Diagnostics const *where = nullptr);

// Whether layout can compute with the number X: finite and below 2^53 in
// size (NaN fails).
bool vo_is_sensible_real (double x);
// The first number in VALUE that layout cannot compute with, or
// SCM_UNDEFINED: VALUE itself as a real, a number of a pair of reals (an
// infinite end is an empty or unbounded interval and passes), the value
// of an entry of an association list, to a few levels.
SCM vo_absurd_number (SCM value);
// The number of VAL beyond the "value-bound" that the data files give the
// symbol SYM (or a symbol of the list SYM), or of an alist entry of VAL
// beyond the "entry-bound" of its key; undefined when there is none.
SCM vo_beyond_value_bound (SCM sym, SCM val);
// VO_ABSURD_NUMBER of VAL as a value of the property SYM (a symbol, or
// the first symbol of a path that has a TYPE_SYMBOL predicate): a plain
// infinity passes when that predicate is marked `unbounded'.
SCM vo_absurd_property_number (SCM sym, SCM val, SCM type_symbol);

// Calls PROC, a procedure that users may set, with the list ARGS under a
// catch of every key: an error becomes one logged error at LOCATION and
// gives FALLBACK.  vo-fatal passes through (hence plain text for
// LOCATION: no native object of the caller's frame is left behind).
SCM vo_protected_call (SCM proc, SCM args, char const *location,
                       SCM fallback);
// Calls PROC with ARGS under a catch of every key but vo-fatal: true with
// the result in *RESULT, or false with the error's text in *MESSAGE.
bool vo_call_caught (SCM proc, SCM args, SCM *result, std::string *message);

// Reads the forms of CODE and evaluates them in turn in MODULE (the
// current module when unbound); the value of the last.  What
// scm_c_eval_string does, without the compiler modules that it loads on
// first use (a tenth of start-up).
SCM vo_eval_string (char const *code, SCM module = SCM_UNDEFINED);

// The text of a caught throw, whatever the shape of its arguments: the
// interpreter's error message, an exception object's message and
// irritants, or else the key and arguments in written form.
std::string vo_error_message (SCM key, SCM args);

#endif // VORA_GUILE_HH

// The text of the SVG back end's elements: numbers, escaped attribute
// values and whole tags.  The back end writes tens of thousands of
// elements per page; built in Scheme, each number took a dozen boxed
// numbers and strings, and the output of a long score allocated fifty
// times its size.

#include "vora-guile-macros.hh"
#include "vora-guile.hh"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
// PART ten-thousandths as decimals, trailing zeros dropped.
void
append_decimals (std::string *out, unsigned part)
{
  if (part == 0)
    return;
  char digits[5];
  for (int i = 3; i >= 0; i--)
    {
      digits[i] = char ('0' + part % 10);
      part /= 10;
    }
  int n = 4;
  while (n > 0 && digits[n - 1] == '0')
    n--;
  out->push_back ('.');
  out->append (digits, n);
}

// N / 10000 with four decimals at most.
void
append_ten_thousandths (std::string *out, bool negative, uint64_t whole,
                        unsigned part)
{
  if (negative)
    out->push_back ('-');
  out->append (std::to_string (whole));
  append_decimals (out, part);
}

// The same for an exact integer N of any size, by the interpreter's
// arithmetic.
void
append_exact_ten_thousandths (std::string *out, SCM n)
{
  SCM const ten_k = scm_from_int (10000);
  SCM const a = scm_abs (n);
  SCM const whole = scm_quotient (a, ten_k);
  unsigned const part = scm_to_uint (scm_remainder (a, ten_k));
  if (scm_is_true (scm_negative_p (n)))
    out->push_back ('-');
  out->append (vo_scm2string (scm_number_to_string (whole, SCM_UNDEFINED)));
  append_decimals (out, part);
}

// The exact integer N, X times 10000 rounded, as SVG number text.
void
append_rounded (std::string *out, SCM n)
{
  if (scm_is_true (scm_zero_p (n)))
    out->push_back ('0');
  else
    append_exact_ten_thousandths (out, n);
}

// D as SVG number text (see below).  A double far from a tie rounds the
// same in floating point, which saves the exact product.
void
append_svg_double (std::string *out, double d)
{
  if (!std::isfinite (d) || d == 0)
    {
      out->push_back ('0');
      return;
    }
  double const p = d * 10000.0;
  double const r = std::nearbyint (p);
  if (std::fabs (p) < 1e12 && std::fabs (std::fabs (p - r) - 0.5) > 1e-3)
    {
      int64_t const n = int64_t (r);
      uint64_t const a = uint64_t (n < 0 ? -n : n);
      append_ten_thousandths (out, n < 0, a / 10000, unsigned (a % 10000));
      return;
    }
  append_rounded (out, scm_round_number (scm_product (
                         scm_inexact_to_exact (vo_from_double (d)),
                         scm_from_int (10000))));
}

// X as SVG number text: X times 10000 rounded to an integer as exact
// arithmetic rounds it (half to even), written with at most four
// decimals; a value that is not a finite real, or is zero, writes as 0.
void
append_svg_number (std::string *out, SCM x)
{
  if (SCM_I_INUMP (x))
    {
      long const v = SCM_I_INUM (x);
      if (v == 0)
        out->push_back ('0');
      else
        append_ten_thousandths (out, v < 0, uint64_t (std::labs (v)), 0);
    }
  else if (SCM_REALP (x))
    append_svg_double (out, SCM_REAL_VALUE (x));
  else if (!scm_is_real (x) || scm_is_true (scm_inexact_p (x)))
    out->push_back ('0');
  else
    append_rounded (out, scm_round_number (scm_product (x, scm_from_int (10000))));
}

// TEXT's UTF-8 bytes with the characters that XML reserves written as
// entities; control characters other than tab, newline and return, which
// XML does not allow, are left out.
void
append_escaped (std::string *out, SCM text)
{
  size_t len = 0;
  char *bytes = scm_to_utf8_stringn (text, &len);
  for (size_t i = 0; i < len; i++)
    {
      char const c = bytes[i];
      switch (c)
        {
        case '&': out->append ("&amp;"); break;
        case '<': out->append ("&lt;"); break;
        case '>': out->append ("&gt;"); break;
        case '"': out->append ("&quot;"); break;
        case '\'': out->append ("&apos;"); break;
        case '\t':
        case '\n':
        case '\r': out->push_back (c); break;
        default:
          if (static_cast<unsigned char> (c) >= ' ')
            out->push_back (c);
        }
    }
  free (bytes);
}

void
append_attribute_value (std::string *out, SCM v)
{
  if (scm_is_string (v))
    append_escaped (out, v);
  else if (scm_is_symbol (v))
    append_escaped (out, scm_symbol_to_string (v));
  else if (scm_is_real (v))
    append_svg_number (out, v);
  else
    {
      static SCM const display
        = scm_variable_ref (scm_c_public_lookup ("guile", "display"));
      append_escaped (out, scm_object_to_string (v, display));
    }
}

SCM
to_scm_text (std::string const &text)
{
  return scm_from_utf8_stringn (text.data (), text.size ());
}
} // namespace

VO_DEFINE (vo_svg_number, "vo:svg-number", 1, 0, 0, (SCM x),
           "@var{x} as SVG number text: times 10000 rounded half to even,"
           " with at most four decimals, no exponent and no locale; a value"
           " that is not a finite real writes as @code{0}.")
{
  std::string out;
  append_svg_number (&out, x);
  return to_scm_text (out);
}

VO_DEFINE (vo_svg_tag, "vo:svg-tag", 2, 1, 0,
           (SCM name, SCM alist, SCM open),
           "The SVG tag @var{name} with the attributes of @var{alist} (names"
           " and values: strings and symbols escaped, reals as SVG numbers,"
           " anything else as displayed), and a newline; an empty element"
           " unless @var{open} is true.")
{
  VO_ASSERT_TYPE (scm_is_string, name, 1);
  if (scm_ilength (alist) < 0)
    vo_wrong_type_arg (__func__, 2, alist, "list");
  for (SCM l = alist; scm_is_pair (l); l = scm_cdr (l))
    if (!scm_is_pair (scm_car (l)))
      vo_wrong_type_arg (__func__, 2, alist, "alist");
  std::string out ("<");
  out.append (vo_scm2string (name));
  for (SCM l = alist; scm_is_pair (l); l = scm_cdr (l))
    {
      out.push_back (' ');
      append_attribute_value (&out, scm_caar (l));
      out.append ("=\"");
      append_attribute_value (&out, scm_cdar (l));
      out.push_back ('"');
    }
  out.append (!SCM_UNBNDP (open) && scm_is_true (open) ? ">\n" : "/>\n");
  return to_scm_text (out);
}

VO_DEFINE (vo_svg_id_escape, "vo:svg-id-escape", 1, 0, 0, (SCM text),
           "@var{text} with every character but ASCII letters, digits and"
           " full stops written as @code{_HEX_}, so that it fits in an XML"
           " id.")
{
  VO_ASSERT_TYPE (scm_is_string, text, 1);
  size_t const n = scm_c_string_length (text);
  std::string out;
  out.reserve (n);
  char hex[16];
  for (size_t i = 0; i < n; i++)
    {
      scm_t_wchar const c = SCM_CHAR (scm_c_string_ref (text, i));
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
          || (c >= '0' && c <= '9') || c == '.')
        out.push_back (char (c));
      else
        {
          snprintf (hex, sizeof hex, "_%x_", unsigned (c));
          out.append (hex);
        }
    }
  return scm_from_latin1_stringn (out.data (), out.size ());
}

VO_DEFINE (vo_svg_translate_group, "vo:svg-translate-group", 2, 0, 0,
           (SCM x, SCM y),
           "The opening tag of a group translated by @var{x} and @var{y} (y"
           " pointing up); #f unless both are reals.")
{
  if (!scm_is_real (x) || !scm_is_real (y))
    return SCM_BOOL_F;
  std::string out ("<g transform=\"translate(");
  append_svg_number (&out, x);
  out.append (", ");
  if (SCM_REALP (y))
    append_svg_double (&out, -SCM_REAL_VALUE (y));
  else
    append_svg_number (&out, scm_difference (y, SCM_UNDEFINED));
  out.append (")\">\n");
  return scm_from_latin1_stringn (out.data (), out.size ());
}

namespace
{
void
append_number_attribute (std::string *out, char const *name, double v)
{
  out->push_back (' ');
  out->append (name);
  out->append ("=\"");
  append_svg_double (out, v);
  out->push_back ('"');
}
} // namespace

VO_DEFINE (vo_svg_round_filled_box, "vo:svg-round-filled-box", 5, 0, 0,
           (SCM left, SCM right, SCM bottom, SCM top, SCM blot),
           "The rectangle element of a box reaching @var{left} to the left of"
           " the origin, @var{right} to its right, @var{bottom} below and"
           " @var{top} above it, its corners rounded with circles of diameter"
           " @var{blot}; #f unless all are inexact reals.")
{
  for (SCM v : {left, right, bottom, top, blot})
    if (!SCM_REALP (v))
      return SCM_BOOL_F;
  double const l = SCM_REAL_VALUE (left);
  double const t = SCM_REAL_VALUE (top);
  double const b = SCM_REAL_VALUE (blot);
  double const inset = b / 2;
  double const width = l + SCM_REAL_VALUE (right);
  double const height = SCM_REAL_VALUE (bottom) + t;
  std::string out ("<rect");
  // Arithmetic as in the Scheme definition; a NaN writes as 0 either way.
  if (b > 0 && width > 0 && height > 0
      && (width <= b + 1e-9 || height <= b + 1e-9))
    {
      append_number_attribute (&out, "x", -l);
      append_number_attribute (&out, "y", -t);
      append_number_attribute (&out, "width", width);
      append_number_attribute (&out, "height", height);
      append_number_attribute (&out, "rx", std::min (inset, width / 2));
      append_number_attribute (&out, "ry", std::min (inset, height / 2));
      out.append (" fill=\"currentColor\"/>\n");
    }
  else
    {
      append_number_attribute (&out, "x", -l + inset);
      append_number_attribute (&out, "y", -t + inset);
      append_number_attribute (&out, "width", std::max (0.0, width - b));
      append_number_attribute (&out, "height", std::max (0.0, height - b));
      out.append (" stroke-linejoin=\"round\"");
      append_number_attribute (&out, "stroke-width", b);
      out.append (" stroke=\"currentColor\" fill=\"currentColor\"/>\n");
    }
  return scm_from_latin1_stringn (out.data (), out.size ());
}

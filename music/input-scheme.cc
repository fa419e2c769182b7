/*
 * Connects source locations with Scheme: C++ code can call a procedure while a location is
 * current, and Scheme code can print messages at a location or take it apart. The with_location
 * overloads pack procedure and arguments into one struct, which call_with_location passes through
 * scm_c_with_fluid to call_body. The primitives check their arguments first and then leave the
 * work to the Input methods.
 */
#include "input.hh"

#include "smobs.hh"
#include "source-file.hh"
#include "vora-guile-macros.hh"
#include "vora-imports.hh"

char const *const Input::type_p_name_ = "vo:input-location?";

SCM
Input::equal_p (SCM a, SCM b)
{
  // Neither pointer is tested, so both arguments must already be known to hold an Input.
  Input const *p = unsmob<Input> (a);
  Input const *q = unsmob<Input> (b);
  // Equality means the same source cell and the same two pointers. Equal text at another place, or
  // in another file, is a different location.
  return scm_from_bool (scm_is_eq (p->source_file_, q->source_file_)
                        && p->start_ == q->start_ && p->end_ == q->end_);
}

int
Input::print_smob (SCM port, scm_print_state *) const
{
  scm_display (vo_string2scm ("#<location " + location_string () + ">"), port);
  // A nonzero result tells Guile that printing succeeded.
  return 1;
}

namespace
{
// The fluid body receives a single void pointer, so the whole call has to travel in one object. It
// lives on the caller's stack during the call, where the collector finds its SCM values. Entries
// of args past argc are null and must not be read.
struct Location_call
{
  SCM proc;
  int argc;
  SCM args[5];
};

SCM
call_body (void *data)
{
  Location_call const *c = static_cast<Location_call const *> (data);
  SCM const *a = c->args;
  switch (c->argc)
    {
    case 0:
      return scm_call_0 (c->proc);
    case 1:
      return scm_call_1 (c->proc, a[0]);
    case 2:
      return scm_call_2 (c->proc, a[0], a[1]);
    case 3:
      return scm_call_3 (c->proc, a[0], a[1], a[2]);
    case 4:
      return scm_call_4 (c->proc, a[0], a[1], a[2], a[3]);
    default:
      // Taken for five arguments; argc must lie between 0 and 5. A longer call needs a larger args
      // array as well as a new case here.
      return scm_apply_0 (c->proc, scm_list_5 (a[0], a[1], a[2], a[3], a[4]));
    }
}

SCM
call_with_location (SCM location, Location_call const &c)
{
  // Code that runs below therefore finds either an Input or #f in the fluid, never some other
  // value the caller passed as location.
  SCM const value = unsmob<Input> (location) ? location : SCM_BOOL_F;
  // The cast only satisfies the void pointer parameter; call_body turns it back to const and does
  // not write through it.
  return scm_c_with_fluid (Vora::f_location, value, call_body,
                           const_cast<Location_call *> (&c));
}
} // namespace

SCM
with_location (SCM location, SCM proc)
{
  // The temporary struct lasts until the end of this full expression, so it outlives the call that
  // points to it. The same holds in the overloads below.
  return call_with_location (location, { proc, 0, {} });
}

SCM
with_location (SCM location, SCM proc, SCM a1)
{
  return call_with_location (location, { proc, 1, { a1 } });
}

SCM
with_location (SCM location, SCM proc, SCM a1, SCM a2)
{
  return call_with_location (location, { proc, 2, { a1, a2 } });
}

SCM
with_location (SCM location, SCM proc, SCM a1, SCM a2, SCM a3)
{
  return call_with_location (location, { proc, 3, { a1, a2, a3 } });
}

SCM
with_location (SCM location, SCM proc, SCM a1, SCM a2, SCM a3, SCM a4)
{
  return call_with_location (location, { proc, 4, { a1, a2, a3, a4 } });
}

SCM
with_location (SCM location, SCM proc, SCM a1, SCM a2, SCM a3, SCM a4, SCM a5)
{
  return call_with_location (location, { proc, 5, { a1, a2, a3, a4, a5 } });
}

// Construction reads nothing. The value is the one the fluid holds at the first conversion to SCM,
// and it stays so even if the fluid is bound anew later.
Fluid::Fluid (SCM fluid) : fluid_ (fluid) {}

Fluid::Fluid () : fluid_ (Vora::f_location) {}

namespace
{
Input const &
input_arg (SCM x, int pos, char const *fname)
{
  // The reference points into the smob, so it is good only as long as x stays alive.
  return *vo_smob_arg<Input> (x, pos, fname);
}

// MSG formatted over REST, or the wrong-type error before anything prints.
SCM
format_message (SCM msg, SCM rest, char const *fname)
{
  // The fixed position 2 fits both callers, which take the message as their second argument.
  if (!scm_is_string (msg))
    vo_wrong_type_arg (fname, 2, msg, "string");
  // With #f as destination the formatted text is returned as a string instead of being written to
  // a port.
  return scm_simple_format (SCM_BOOL_F, msg, rest);
}
} // namespace

VO_DEFINE (vo_input_warning, "vo:input-warning", 2, 0, 1,
           (SCM sip, SCM msg, SCM rest),
           "Print @var{msg} as a GNU compliant warning message, pointing to"
           " the location in @var{sip}.  @var{msg} is interpreted similar to"
           " @code{format}'s argument, using @var{rest}.")
{
  Input const &in = input_arg (sip, 1, __func__);
  SCM const text = format_message (msg, rest, __func__);
  in.warning (vo_scm2string (text));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_input_message, "vo:input-message", 2, 0, 1,
           (SCM sip, SCM msg, SCM rest),
           "Print @var{msg} as a GNU compliant error message, pointing to"
           " the location in @var{sip}.  @var{msg} is interpreted similar to"
           " @code{format}'s argument, using @var{rest}.")
{
  Input const &in = input_arg (sip, 1, __func__);
  SCM const text = format_message (msg, rest, __func__);
  in.message (vo_scm2string (text));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_input_file_line_char_column, "vo:input-file-line-char-column",
           1, 0, 0, (SCM sip),
           "Return input location in @var{sip} as"
           " @code{(file-name line char column)}.")
{
  Input const &in = input_arg (sip, 1, __func__);
  // get_counts fills four values; bytes is fetched only because of that and is left out of the
  // result. The null location gives an empty name and three zeros.
  int64_t line, chars, column, bytes;
  in.get_counts (&line, &chars, &column, &bytes);
  return scm_list_4 (vo_string2scm (in.file_string ()), scm_from_int64 (line),
                     scm_from_int64 (chars), scm_from_int64 (column));
}

VO_DEFINE (vo_input_both_locations, "vo:input-both-locations", 1, 0, 0,
           (SCM sip),
           "Return input location in @var{sip} as"
           " @code{(file-name first-line first-column last-line"
           " last-column)}.")
{
  Input const &in = input_arg (sip, 1, __func__);
  // The first pair of numbers comes from the start of the range, the second from its end. For the
  // null location the list is an empty name and four zeros.
  return scm_list_5 (vo_string2scm (in.file_string ()),
                     scm_from_int64 (in.line_number ()),
                     scm_from_int64 (in.column_number ()),
                     scm_from_int64 (in.end_line_number ()),
                     scm_from_int64 (in.end_column_number ()));
}

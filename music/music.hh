#ifndef MUSIC_HH
#define MUSIC_HH

#include "diagnostics.hh"
#include "moment.hh"
#include "pitch.hh"
#include "prob.hh"
#include "vora-guile-macros.hh"

class Context;
class Duration;
class Input;
class Stream_event;

// Holds the callbacks before the Prob base makes the cell, so that the
// mark hook never sees them uninitialised.
class Preinit_Music
{
protected:
  SCM length_callback_ = SCM_EOL;
  SCM start_callback_ = SCM_EOL;
};

// A music expression: its kind and callbacks come from the music-type
// definition given as the immutable alist, its content from the
// mutable one.
class Music : public Preinit_Music, public Prob, public Diagnostics
{
public:
  explicit Music (SCM init);
  Music (Music const &src);
  ~Music () override = default;

  char const *class_name () const override { return "Music"; }
  void derived_mark () const override;
  SCM copy_mutable_properties () const override;
  void type_check_assignment (SCM sym, SCM value) const override;
  virtual Music *clone () const { return new Music (*this); }
  Input const *origin () const override;

  Moment get_length () const;
  Moment start_mom () const;
  Pitch to_relative_octave (Pitch last);
  Pitch generic_to_relative_octave (Pitch last);
  void compress (Rational factor);
  // Scalings of a request share one time grid; forgotten with the request.
  static void reset_scaling_grid ();
  // Whether LENGTH, a scaled length, leaves the grid room for the sums of
  // time; if so the grid takes it in.
  static bool length_fits_grid (Rational const &length);
  // Whether D scaled by FACTOR fits, taking the grid along if it does.
  static bool scaling_fits (Duration const &d, Rational const &factor);
  void set_spot (Input const &ip);
  bool internal_is_music_type (SCM sym) const;
  Stream_event *to_event () const;
  // Broadcasts the event on C's event source.  An event without
  // articulations that no listener there hears is not made: the messages
  // and calls of making it remain.
  void send_to_context (Context *c);

  VO_DECLARE_SCHEME_CALLBACK (duration_length_callback, (SCM music));

private:
  // The event classes of this music (a list unless a procedure of the
  // data files says otherwise), with the errors of a bad name.
  SCM event_classes () const;
  // The rest of to_event: DEEP unless the music is nested too deeply.
  Stream_event *to_event (SCM classes, bool deep) const;
};

#define is_music_type(m, t) ((m)->internal_is_music_type (vo_symbol2scm (t)))

// While one is alive, lengths and start moments of music are computed
// once each and remembered: walks that ask every level of deeply nested
// music stay linear.  Only for code during which music does not change;
// a throw through it ends the memo as well.
class Music_timing_memo
{
public:
  Music_timing_memo ();
  ~Music_timing_memo ();
  Music_timing_memo (Music_timing_memo const &) = delete;
  Music_timing_memo &operator= (Music_timing_memo const &) = delete;
};

// A new protected music of the music type NAME; the caller releases it.
Music *make_music_by_name (SCM name);

SCM music_deep_copy (SCM m);
void set_origin (SCM m, SCM origin);
// Gives ORIGIN to the music inside M (its properties' music and lists of
// music) that has no origin, and to what lies inside those; music with
// an origin keeps it and is not entered.  M's own origin is left alone.
void locate_unlocated_parts (SCM m, SCM origin);
void transpose_music_list (SCM list, Pitch delta);
void compress_music_list (SCM list, Rational factor);
Pitch music_list_to_relative (SCM list, Pitch pitch, bool ret_first);
void print_alist (SCM alist, SCM port);

// The key alist L transposed by DELTA, as a new list.  When an entry is
// malformed (or L circular) nothing is built: *BAD receives the offending
// value and its expected type, and the result is #f.
struct Key_alist_fault
{
  SCM value = SCM_UNDEFINED;
  char const *type = nullptr;
};
SCM transpose_key_alist (SCM l, Pitch const &delta, Key_alist_fault *bad);

// Calls PROC with ARGS under a catch: an error becomes one located error
// at WHERE (unlocated without one) with the interpreter's text, and the
// result SCM_UNDEFINED.  The fatal key passes through.  In safe mode the
// call runs under the sandbox's time and allocation limits.  The way to
// call every procedure that users may set.
SCM call_user_procedure (Diagnostics const *where, SCM proc, SCM args);
// The same with the arguments given one by one: no list is made.
SCM call_user_procedure_1 (Diagnostics const *where, SCM proc, SCM arg);
SCM call_user_procedure_3 (Diagnostics const *where, SCM proc, SCM arg1,
                           SCM arg2, SCM arg3);
// The same, with the error as a warning: for procedures whose failure
// costs one decision only.
SCM call_user_procedure_warning (Diagnostics const *where, SCM proc,
                                 SCM args);
// Where the innermost of these calls that runs is located; null outside
// one.
Input const *running_user_place ();

#endif // MUSIC_HH

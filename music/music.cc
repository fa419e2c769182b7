/*
 * Implements music objects: their length and start, relative octaves, scaling, copying, origins
 * and conversion to stream events. User procedures run through run_user_call, whose catch turns an
 * error into a located message and an unbound result, so that callers fall back to a default. Work
 * that descends into child music takes a Depth_guard and gives up when it refuses. State kept
 * between calls is the chain of running user calls, the timing memo, and the scaling grid, which
 * needs a reset between requests.
 */
#include "music.hh"
#include "request-limits.hh"

#include "duration.hh"
#include "input.hh"
#include "native-callback.hh"
#include "international.hh"
#include "protected-scm.hh"
#include "smobs.hh"
#include "std-string.hh"
#include "stream-event.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <unordered_map>

// Defined by the music data files, which vora.scm loads.
namespace Vora
{
Scm_variable make_music (module, "make-music");
Scm_variable vo_make_event_class (module, "vo:make-event-class");
} // namespace Vora

// Set by the entry; absent in the lower layers' test programs.
extern bool be_safe_global [[gnu::weak]];

namespace
{
// Lives on the stack of the call_user_procedure function that made it, and is passed by address to
// the catch's body and handler. WHERE may be null.
struct User_call
{
  SCM proc;
  SCM args;
  Diagnostics const *where;
  bool as_warning = false;
  // With ARGC of 1 or 3, the arguments are in ARGV and ARGS is unused.
  int argc = -1;
  SCM argv[3] = {SCM_UNDEFINED, SCM_UNDEFINED, SCM_UNDEFINED};
  // The call that runs around this one.
  User_call const *outer = nullptr;
};

// The innermost user call that runs.
User_call const *running_call = nullptr;

// Without a place of its own, a call is located where the input is being
// run: embedded Scheme or a music function (%location).
Input const *
call_place (User_call const *c)
{
  // An origin without a source file counts as no place. The result may be null.
  Input const *place = c->where ? c->where->origin () : nullptr;
  if (!place || !place->get_source_file ())
    {
      Input const *running = unsmob<Input> (Fluid ());
      place = running && running->get_source_file () ? running : nullptr;
    }
  return place;
}

SCM
user_call_body (void *data)
{
  User_call *c = static_cast<User_call *> (data);
  // The address is tested first: a weak variable that nothing defines has a null address and must
  // not be read.
  bool const safe = &be_safe_global && be_safe_global;
  if (c->argc > 0 && !safe)
    {
      // The library's own callbacks run their native body here, under
      // this catch as in the interpreter: the same errors, caught here.
      bool done;
      // DONE tells whether PROC was such a callback. If not, VALUE means nothing and the ordinary
      // calls below run PROC.
      SCM const value
        = vo_call_native_callback (c->proc, c->argc, c->argv, &done);
      if (done)
        return value;
    }
  if (c->argc == 1)
    {
      if (!safe)
        return scm_call_1 (c->proc, c->argv[0]);
      // call_with_limits takes a list, so the arguments are packed into one for it.
      c->args = scm_list_1 (c->argv[0]);
    }
  else if (c->argc == 3)
    {
      if (!safe)
        return scm_call_3 (c->proc, c->argv[0], c->argv[1], c->argv[2]);
      c->args = scm_list_3 (c->argv[0], c->argv[1], c->argv[2]);
    }
  // A procedure made by sandboxed code, called later, runs under the
  // limits that the sandbox gives the evaluation of forms.
  if (safe)
    return call_with_limits (c->proc, c->args, 30, std::size_t (1) << 30);
  return scm_apply_0 (c->proc, c->args);
}

// Declared ahead because the handler below must drop the memo before it throws on.
void end_memo ();

SCM
user_call_handler (void *data, SCM key, SCM args)
{
  User_call const *c = static_cast<User_call *> (data);
  if (scm_is_eq (key, vo_symbol2scm ("vo-fatal")))
    {
      // The throw jumps past the end of run_user_call and past destructors. What these would have
      // restored is therefore put right here: the chain of calls, the depth count and the timing
      // memo.
      running_call = c->outer;
      Depth_guard::abandon_all ();
      end_memo ();
      scm_throw (key, args);
    }
  Input const *place = call_place (c);
  // Passed on after the catch, as a native exception.
  if (request_limits_pass (key, args))
    {
      // The lambda keeps its own copy of the place, since it may be used after this handler has
      // returned.
      if (place)
        note_request_place ([where = *place] (std::string const &m) {
          where.non_fatal_error (m);
        });
      return SCM_UNDEFINED;
    }
  Origin_diagnostics const at (place);
  std::string const text = vo_error_message (key, args);
  if (c->as_warning)
    at.warning (text);
  else
    at.non_fatal_error (text);
  // The unbound value tells callers that the error has been reported, so they use their fallback
  // without a second message.
  return SCM_UNDEFINED;
}

SCM
run_user_call (User_call &c)
{
  c.outer = running_call;
  running_call = &c;
  SCM const result = scm_internal_catch (SCM_BOOL_T, user_call_body, &c,
                                        user_call_handler, &c);
  // The chain is restored before the next line, which may leave by an exception.
  running_call = c.outer;
  rethrow_request_ended ();
  return result;
}
} // namespace

// Null outside user calls, and also within one for which no place with a source file is known.
Input const *
running_user_place ()
{
  return running_call ? call_place (running_call) : nullptr;
}

SCM
call_user_procedure (Diagnostics const *where, SCM proc, SCM args)
{
  User_call c {proc, args, where};
  return run_user_call (c);
}

SCM
call_user_procedure_1 (Diagnostics const *where, SCM proc, SCM arg)
{
  User_call c {proc, SCM_EOL, where};
  c.argc = 1;
  c.argv[0] = arg;
  return run_user_call (c);
}

SCM
call_user_procedure_3 (Diagnostics const *where, SCM proc, SCM arg1,
                       SCM arg2, SCM arg3)
{
  User_call c {proc, SCM_EOL, where};
  c.argc = 3;
  c.argv[0] = arg1;
  c.argv[1] = arg2;
  c.argv[2] = arg3;
  return run_user_call (c);
}

SCM
call_user_procedure_warning (Diagnostics const *where, SCM proc, SCM args)
{
  User_call c {proc, args, where, true};
  return run_user_call (c);
}

// The callbacks are read from the properties once, here; setting those properties later does not
// change them. A length callback that is no procedure is replaced by the default, while a start
// callback is kept as it is and tested in start_mom.
Music::Music (SCM init) : Prob (vo_symbol2scm ("Music"), init)
{
  length_callback_ = get_property (this, "length-callback");
  if (!scm_is_true (scm_procedure_p (length_callback_)))
    length_callback_ = duration_length_callback_proc;
  start_callback_ = get_property (this, "start-callback");
}

Music::Music (Music const &src)
  : Preinit_Music (), Prob (src), Diagnostics (src)
{
  length_callback_ = src.length_callback_;
  start_callback_ = src.start_callback_;
}

// The fields need marking of their own: once the properties are overwritten, they may be the only
// references to the procedures.
void
Music::derived_mark () const
{
  scm_gc_mark (length_callback_);
  scm_gc_mark (start_callback_);
}

// Copies child music and lists, so that changing a child of the copy leaves the source alone.
SCM
Music::copy_mutable_properties () const
{
  return music_deep_copy (mutable_property_alist_);
}

namespace
{
SCM
check_body (void *data)
{
  SCM *a = static_cast<SCM *> (data);
  type_check_assignment (a[0], a[1], vo_symbol2scm ("music-type?"));
  return SCM_UNSPECIFIED;
}

SCM
check_handler (void *data, SCM key, SCM args)
{
  Music const *m = *static_cast<Music const **> (data);
  m->non_fatal_error (vo_error_message (key, args));
  return SCM_UNSPECIFIED;
}
} // namespace

void
Music::type_check_assignment (SCM sym, SCM value) const
{
  // Should the check throw (check-internal-types), the value is stored
  // all the same, after one located error.
  SCM a[2] = {sym, value};
  Music const *self = this;
  // Only this key is caught; other errors pass through to the caller. The handler gets the address
  // of SELF, as catch data must be a plain pointer.
  scm_internal_catch (vo_symbol2scm ("vo-file-failed"), check_body, a,
                      check_handler, &self);
}

// Not null: music without an Input gets the dummy one, which callers tell apart by its source
// file.
Input const *
Music::origin () const
{
  Input const *ip = unsmob<Input> (get_property (this, "origin"));
  return ip ? ip : &dummy_input_global;
}

namespace
{
// The moment that CALLBACK gives for M; zero after a failure.
Moment
call_moment_callback (Music const *m, SCM callback)
{
  Depth_guard guard (m);
  if (!guard.ok ())
    return Moment ();
  SCM r = call_user_procedure_1 (m, callback, m->self_cell ());
  if (Moment const *mom = unsmob<Moment> (r))
    return *mom;
  // An unbound result was reported by the handler already; only a value of the wrong type needs a
  // message.
  if (!SCM_UNBNDP (r))
    m->programming_error (_f ("callback must return a Moment, not %s",
                              vo_scm_write_string (r).c_str ()));
  return Moment ();
}
} // namespace

namespace
{
// The length that duration_length_callback gives.
Moment
duration_length (Music const *m)
{
  Duration const *d = unsmob<Duration> (get_property (m, "duration"));
  return d ? Moment (d->get_length ()) : Moment ();
}

// The flags are needed because zero is a valid length and start. One entry serves both, and either
// may be known without the other.
struct Memo_entry
{
  Moment length;
  Moment start;
  bool has_length = false;
  bool has_start = false;
};

// Counts the Music_timing_memo objects alive; the memo is on while this is above zero.
int memo_depth = 0;
bool memo_on = false;
// Native storage: no cell, hash bucket or moment per entry.  The music of
// the entries is listed in memo_music, so that no address is reused by
// other music while its entry lives.
std::unordered_map<Music const *, Memo_entry> memo_entries;
Protected_scm memo_music;

void
end_memo ()
{
  // Clearing costs the bucket count: a large table goes back to the heap.
  if (memo_entries.bucket_count () > 64)
    std::unordered_map<Music const *, Memo_entry> ().swap (memo_entries);
  else if (!memo_entries.empty ())
    memo_entries.clear ();
  if (memo_music.has_cell ())
    memo_music = SCM_EOL;
  memo_on = false;
  memo_depth = 0;
}

// The remembered moment of M (the length when LENGTH, else the start), or
// COMPUTE's.
template <class F>
Moment
memoized (Music const *m, bool length, F compute)
{
  if (!memo_on)
    return compute ();
  auto const found = memo_entries.find (m);
  if (found != memo_entries.end ())
    {
      Memo_entry const &e = found->second;
      if (length ? e.has_length : e.has_start)
        return length ? e.length : e.start;
    }
  // This may recurse into memoized for children. A zero that stands for a failed callback is
  // remembered like any other value, so the failure is not reported again while the memo lasts.
  Moment const value = compute ();
  // If the memo ended meanwhile, an entry stored now would outlive it and could answer for other
  // music later.
  if (!memo_on)
    return value;
  // COMPUTE may have added entries: the map is searched again.
  auto const [it, added] = memo_entries.try_emplace (m);
  // Listed once per music: when the start is stored after the length, the entry exists already.
  if (added)
    memo_music = scm_cons (m->self_cell (), memo_music);
  Memo_entry &e = it->second;
  if (length)
    e.length = value, e.has_length = true;
  else
    e.start = value, e.has_start = true;
  return value;
}
} // namespace

// Nested memos share one table, which the outermost one drops. Nothing here removes an entry when
// music changes, so callbacks and the data they read should stay as they are while a memo lives.
Music_timing_memo::Music_timing_memo ()
{
  if (!memo_depth++)
    memo_on = true;
}

Music_timing_memo::~Music_timing_memo ()
{
  // The depth may be zero already, when an error made the handler call end_memo; it must not go
  // below.
  if (memo_depth > 0 && !--memo_depth)
    end_memo ();
}

Moment
Music::get_length () const
{
  // An explicit length wins over callback and memo, so one set while a memo is on is seen at once.
  if (Moment const *m = unsmob<Moment> (get_property (this, "length")))
    return *m;
  if (!scm_is_true (scm_procedure_p (length_callback_)))
    return Moment ();
  return memoized (this, true, [this] {
    // The default callback, without the call: it cannot fail.
    if (scm_is_eq (length_callback_, duration_length_callback_proc))
      {
        Depth_guard guard (this);
        if (!guard.ok ())
          return Moment ();
        return duration_length (this);
      }
    return call_moment_callback (this, length_callback_);
  });
}

Moment
Music::start_mom () const
{
  if (!scm_is_true (scm_procedure_p (start_callback_)))
    return Moment ();
  return memoized (this, false,
                   [this] { return call_moment_callback (this, start_callback_); });
}

// A refused depth, a failed callback or a wrong result gives LAST back, so the following music
// goes on from the pitch before. Music without a callback of its own takes the generic path.
Pitch
Music::to_relative_octave (Pitch last)
{
  Depth_guard guard (this);
  if (!guard.ok ())
    return last;
  SCM callback = get_property (this, "to-relative-callback");
  if (!scm_is_true (scm_procedure_p (callback)))
    return generic_to_relative_octave (last);
  SCM r = call_user_procedure (this, callback,
                               scm_list_2 (self_cell (), last.smobbed_copy ()));
  if (Pitch const *p = unsmob<Pitch> (r))
    return *p;
  if (!SCM_UNBNDP (r))
    programming_error (_f ("to-relative-callback must return a Pitch, not %s",
                           vo_scm_write_string (r).c_str ()));
  return last;
}

// The order matters: the music's own pitch is made absolute first, `element' continues from it,
// and `articulations' and `elements' both start from the pitch then reached. The articulations'
// result is dropped, so they do not shift what follows.
Pitch
Music::generic_to_relative_octave (Pitch last)
{
  SCM elt = get_property (this, "element");
  if (Pitch const *old = unsmob<Pitch> (get_property (this, "pitch")))
    {
      Pitch result = old->to_relative_octave (last);
      SCM check = get_property (this, "absolute-octave");
      // Infinities and NaN are kept out because they have no exact value and the conversion would
      // throw. A check of 1.7 is truncated to 1.
      if (scm_is_real (check) && scm_is_false (scm_inf_p (check))
          && scm_is_false (scm_nan_p (check)))
        check = scm_inexact_to_exact (scm_truncate_number (check));
      if (is_scm<int> (check) && scm_to_int (check) != result.get_octave ())
        {
          Pitch expected (scm_to_int (check), result.get_notename (),
                          result.get_alteration ());
          warning (_f ("octave check failed; expected \"%s\", found: \"%s\"",
                       expected.to_string ().c_str (),
                       result.to_string ().c_str ()));
          // The checked octave replaces the computed one, so the notes after it are relative to
          // the corrected pitch.
          result = expected;
        }
      set_property (this, "pitch", result.smobbed_copy ());
      last = result;
    }
  if (Music *m = unsmob<Music> (elt))
    last = m->to_relative_octave (last);
  (void) music_list_to_relative (get_property (this, "articulations"), last,
                                 true);
  return music_list_to_relative (get_property (this, "elements"), last, false);
}

// Each music is taken relative to the one before, whatever RET_FIRST says. If PITCH leads to A and
// then to B, the result is A with RET_FIRST and B without; a list with no music gives PITCH.
Pitch
music_list_to_relative (SCM list, Pitch pitch, bool ret_first)
{
  Pitch first = pitch;
  bool have_first = false;
  if (!walk_list (list, [&] (SCM x) {
        if (Music *m = unsmob<Music> (x))
          {
            pitch = m->to_relative_octave (pitch);
            if (!have_first)
              first = pitch, have_first = true;
          }
      }))
    programming_error (_ ("circular music list"));
  return ret_first ? first : pitch;
}

namespace
{
// The common denominator of the lengths that scaling made in this
// request, the longest of them, and the size that the grid and a length
// in its units stay under: time positions add lengths, and with this the
// sums of 2^23 whole notes still fit a rational.  Nests of unrelated
// tuplets would otherwise overflow the sums though each length fits; and
// spacing loses its digits on notes a trillion times shorter than a whole.
uint64_t scaled_grid = 1;
Rational scaled_longest (0);
constexpr unsigned __int128 grid_limit = static_cast<unsigned __int128> (1) << 40;

// LENGTH in units of GRID, which its denominator divides.
unsigned __int128
grid_units (Rational const &length, unsigned __int128 grid)
{
  // Dividing first is exact, as the denominator divides GRID: 3/8 on a grid of 24 is 24 / 8 * 3 =
  // 9 units.
  return grid / static_cast<uint64_t> (length.den ())
         * static_cast<uint64_t> (std::abs (length.num ()));
}

} // namespace

// A true answer also records the scaled length in the grid, so ask only when the scaling will be
// carried out. The products are tested before they are formed, since forming them could overflow.
bool
Music::scaling_fits (Duration const &d, Rational const &factor)
{
  if (!Rational::product_fits (d.factor (), factor)
      || !Rational::product_fits (d.get_length (), factor))
    return false;
  return length_fits_grid (d.get_length () * factor);
}

bool
Music::length_fits_grid (Rational const &length)
{
  if (length.is_infinity () || !length.num ())
    return true;
  uint64_t const den = static_cast<uint64_t> (length.den ());
  // The least common multiple, divided before multiplying: grid 8 and length 1/12 have the gcd 4,
  // giving 8 / 4 * 12 = 24, on which the length is 2 units. The 128-bit type holds the product of
  // a grid below 2^40 and a 64-bit denominator.
  unsigned __int128 const grid
    = static_cast<unsigned __int128> (scaled_grid / std::gcd (scaled_grid, den))
      * den;
  // A finer grid counts the lengths taken in before in smaller units: the
  // longest of them must stay in range too, whatever their order.
  Rational const longest = std::max (scaled_longest, length.abs ());
  // The grid is tested first: only below the limit is the multiplication in grid_units sure to fit
  // 128 bits. A refusal leaves the recorded grid and longest length unchanged.
  if (grid >= grid_limit || grid_units (length, grid) >= grid_limit
      || grid_units (longest, grid) >= grid_limit)
    return false;
  scaled_grid = static_cast<uint64_t> (grid);
  scaled_longest = longest;
  return true;
}

// Without this, lengths from earlier requests would narrow what later ones may use.
void
Music::reset_scaling_grid ()
{
  scaled_grid = 1;
  scaled_longest = Rational (0);
}

// Changes the music in place, children before its own duration. If a duration does not fit, it
// alone keeps its value; the rest of the tree is still scaled.
void
Music::compress (Rational factor)
{
  Depth_guard guard (this);
  if (!guard.ok ())
    return;
  if (Music *m = unsmob<Music> (get_property (this, "element")))
    m->compress (factor);
  compress_music_list (get_property (this, "elements"), factor);
  if (Duration const *d = unsmob<Duration> (get_property (this, "duration")))
    {
      // Nested tuplets and scalings can ask for more than a rational holds.
      // Each level of a nest scales again: the note is reported once.
      if (!scaling_fits (*d, factor))
        {
          // The mark stays on the music, so further scalings of the same note are refused without
          // another warning.
          if (!scm_is_eq (get_property (this, "scaling-out-of-range"),
                          SCM_BOOL_T))
            {
              warning (_ ("duration scaled out of range; scaling ignored"));
              set_property (this, "scaling-out-of-range", SCM_BOOL_T);
            }
        }
      else
        set_property (this, "duration", d->compressed (factor).smobbed_copy ());
    }
}

void
compress_music_list (SCM list, Rational factor)
{
  if (!walk_list (list, [&] (SCM x) {
        if (Music *m = unsmob<Music> (x))
          m->compress (factor);
      }))
    programming_error (_ ("circular music list"));
}

// Works on any Prob in the list, not just on music.
void
transpose_music_list (SCM list, Pitch delta)
{
  if (!walk_list (list, [&] (SCM x) {
        if (Prob *p = unsmob<Prob> (x))
          p->transpose (delta);
      }))
    programming_error (_ ("circular music list"));
}

// L maps (octave . notename) or a plain notename to an alteration. BAD->type must be null on
// entry; the first fault found is stored there and #f is returned. An entry whose key is neither a
// pair nor a number passes the check but is left out of the result.
SCM
transpose_key_alist (SCM l, Pitch const &delta, Key_alist_fault *bad)
{
  // Every entry is checked before anything is built.
  bool const proper = walk_list (l, [&] (SCM entry) {
    if (bad->type)
      return;
    if (!scm_is_pair (entry))
      *bad = {entry, "pair"};
    else if (!is_scm<Rational> (SCM_CDR (entry)))
      *bad = {SCM_CDR (entry), "rational"};
    else if (scm_is_pair (SCM_CAR (entry)))
      {
        SCM key = SCM_CAR (entry);
        if (!is_scm<int> (SCM_CAR (key)))
          *bad = {SCM_CAR (key), "integer"};
        else if (!is_scm<int> (SCM_CDR (key)))
          *bad = {SCM_CDR (key), "integer"};
      }
    else if (scm_is_number (SCM_CAR (entry)) && !is_scm<int> (SCM_CAR (entry)))
      *bad = {SCM_CAR (entry), "integer"};
  });
  // A dotted or circular list is reported only if no entry was at fault.
  if (!proper && !bad->type)
    *bad = {l, "list"};
  if (bad->type)
    return SCM_BOOL_F;

  SCM result = SCM_EOL;
  for (SCM s = l; scm_is_pair (s); s = SCM_CDR (s))
    {
      SCM key = SCM_CAAR (s);
      Rational const alter = from_scm<Rational> (SCM_CDAR (s));
      if (scm_is_pair (key))
        {
          Pitch t = Pitch (scm_to_int (SCM_CAR (key)), scm_to_int (SCM_CDR (key)),
                           alter)
                      .transposed (delta);
          result = scm_acons (scm_cons (scm_from_int (t.get_octave ()),
                                        scm_from_int (t.get_notename ())),
                              to_scm (t.get_alteration ()),
                              result);
        }
      else if (scm_is_number (key))
        {
          // A plain notename is transposed from octave 0, and the octave it ends up in is dropped.
          Pitch t = Pitch (0, scm_to_int (key), alter).transposed (delta);
          result = scm_acons (scm_from_int (t.get_notename ()),
                              to_scm (t.get_alteration ()),
                              result);
        }
    }
  return scm_reverse_x (result, SCM_EOL);
}

void
Music::set_spot (Input const &ip)
{
  // A copy is stored, so IP need not outlive the call.
  set_property (this, "origin", ip.smobbed_copy ());
}

bool
Music::internal_is_music_type (SCM sym) const
{
  bool found = false;
  vo_for_each (get_property (this, "types"), [&] (SCM t) {
    // False ends the walk at the match; going on would overwrite FOUND with the next comparison.
    return !(found = scm_is_eq (t, sym));
  });
  return found;
}

// A class name missing from the music's types is reported but still used. Should the Scheme call
// fail, the list holds just that name; music without a name gets an empty list.
SCM
Music::event_classes () const
{
  SCM const name = get_property (this, "name");
  SCM classes = SCM_EOL;
  if (scm_is_symbol (name))
    {
      std::string const id
        = camel_case_to_lisp_identifier (vo_symbol2string (name));
      SCM class_name = scm_from_utf8_symbol (id.c_str ());
      if (!internal_is_music_type (class_name))
        programming_error (_ ("Not a music type"));
      classes = call_user_procedure (this, Vora::vo_make_event_class,
                                     scm_list_1 (class_name));
      if (SCM_UNBNDP (classes))
        classes = scm_list_1 (class_name);
    }
  else
    programming_error (_ ("Not a music type"));
  return classes;
}

// An event comes back even when the nesting is too deep; its articulations are then left as music.
// The event is protected, and the caller has to release it.
Stream_event *
Music::to_event () const
{
  Depth_guard guard (this);
  return to_event (event_classes (), guard.ok ());
}

Stream_event *
Music::to_event (SCM classes, bool deep) const
{
  Stream_event *e = new Stream_event (classes, mutable_property_alist_);
  Moment const length = get_length ();
  if (length.to_bool ())
    set_property (e, "length", length.smobbed_copy ());

  SCM art_mus = get_property (e, "articulations");
  if (scm_is_pair (art_mus) && deep)
    {
      SCM art_evs = SCM_EOL;
      walk_list (art_mus, [&] (SCM x) {
        if (Music const *m = unsmob<Music> (x))
          {
            Stream_event *ev = m->to_event ();
            // The event is put into the list before its protection ends, so that something refers
            // to it throughout.
            art_evs = scm_cons (ev->self_cell (), art_evs);
            ev->unprotect_self ();
          }
      });
      set_property (e, "articulations", scm_reverse_x (art_evs, SCM_EOL));
    }
  set_property (e, "music-cause", self_cell ());
  return e;
}

// The result is protected on both paths, so callers release it the same way. If make-music fails,
// a bare music with only its name takes its place.
Music *
make_music_by_name (SCM name)
{
  SCM m = call_user_procedure (nullptr, Vora::make_music, scm_list_1 (name));
  Music *music = unsmob<Music> (m);
  if (!music)
    {
      if (!SCM_UNBNDP (m))
        programming_error (_f ("make-music gave no music for %s",
                               vo_scm_write_string (name).c_str ()));
      music = new Music (scm_list_1 (scm_cons (vo_symbol2scm ("name"), name)));
      return music;
    }
  protect_smob (music->self_cell ());
  return music;
}

// Copies pairs and music; other values are shared with the source. Where the depth guard refuses,
// the music itself is returned and so is shared too.
SCM
music_deep_copy (SCM m)
{
  if (Music const *mus = unsmob<Music> (m))
    {
      Depth_guard guard (mus);
      if (!guard.ok ())
        return m;
      return mus->clone ()->unprotect_self ();
    }
  if (scm_is_pair (m))
    {
      SCM copy = SCM_EOL;
      SCM s = m;
      SCM slow = m;
      bool step = false;
      for (; scm_is_pair (s); s = SCM_CDR (s))
        {
          copy = scm_cons (music_deep_copy (SCM_CAR (s)), copy);
          // SLOW moves one cell for every two of S, so on a circular list S runs into it. A cycle
          // of three cells is found after five elements are copied; the copy then ends there as a
          // proper list.
          if (step)
            slow = SCM_CDR (slow);
          step = !step;
          if (scm_is_eq (SCM_CDR (s), slow))
            {
              programming_error (_ ("circular music list"));
              s = SCM_EOL;
              break;
            }
        }
      // While COPY is still reversed, its first cell holds the last element. After the reversal
      // that cell is the end, which takes the copied tail: for a property entry (symbol . music)
      // the music is the tail.
      SCM last = copy;
      copy = scm_reverse_x (copy, SCM_EOL);
      SCM_SETCDR (last, music_deep_copy (s));
      return copy;
    }
  return m;
}

namespace
{
// The two functions call each other, so this one is declared ahead.
void locate_unlocated (SCM m, SCM origin);

// Finds VALUE itself or music standing directly in a list; lists within that list are not
// searched. A circular list ends the walk without a message.
void
locate_unlocated_value (SCM value, SCM origin)
{
  if (unsmob<Music> (value))
    return locate_unlocated (value, origin);
  SCM slow = value;
  for (bool step = false; scm_is_pair (value); value = SCM_CDR (value))
    {
      if (unsmob<Music> (SCM_CAR (value)))
        locate_unlocated (SCM_CAR (value), origin);
      if (step)
        slow = SCM_CDR (slow);
      step = !step;
      if (scm_is_eq (SCM_CDR (value), slow))
        return;
    }
}

// M must be music. Music with a place in a source file is left alone together with its parts. The
// origin is set before descending, so when it has a source file, music reached again stops the
// descent.
void
locate_unlocated (SCM m, SCM origin)
{
  Music *mus = unsmob<Music> (m);
  Input const *own = unsmob<Input> (get_property (mus, "origin"));
  if (own && own->get_source_file ())
    return;
  set_property (mus, "origin", origin);
  locate_unlocated_parts (m, origin);
}
} // namespace

// M keeps its own origin; only music in its properties is changed. Nothing happens when M is no
// music or ORIGIN no Input.
void
locate_unlocated_parts (SCM m, SCM origin)
{
  Music *mus = unsmob<Music> (m);
  if (!mus || !unsmob<Input> (origin))
    return;
  Depth_guard guard (mus);
  if (!guard.ok ())
    return;
  SCM const origin_sym = vo_symbol2scm ("origin");
  for (SCM s = mus->get_property_alist (true); scm_is_pair (s);
       s = SCM_CDR (s))
    if (scm_is_pair (SCM_CAR (s)) && !scm_is_eq (SCM_CAAR (s), origin_sym))
      locate_unlocated_value (SCM_CDAR (s), origin);
}

// Overwrites origins already set, and enters nested lists but not the properties of music. After
// the loop M is the tail, or the argument itself if it was no list, so single music is handled
// there.
void
set_origin (SCM m, SCM origin)
{
  Depth_guard guard (nullptr);
  if (!guard.ok ())
    return;
  SCM slow = m;
  for (bool step = false; scm_is_pair (m); m = SCM_CDR (m))
    {
      set_origin (SCM_CAR (m), origin);
      if (step)
        slow = SCM_CDR (slow);
      step = !step;
      if (scm_is_eq (SCM_CDR (m), slow))
        return;
    }
  if (Music *mus = unsmob<Music> (m))
    set_property (mus, "origin", origin);
}

// Shares duration_length with the shortcut in get_length, so both ways give the same length.
SCM
Music::duration_length_callback (SCM music)
{
  return duration_length (vo_smob_arg<Music> (music, 1, __func__)).smobbed_copy ();
}
VO_MAKE_SCHEME_CALLBACK (Music, duration_length_callback, 1);

void
print_alist (SCM alist, SCM port)
{
  if (!scm_is_true (scm_output_port_p (port)) || SCM_CLOSEDP (port))
    vo_wrong_type_arg ("print_alist", 1, port, "output port", false);
  // Entries that are not pairs are left out. Keys are displayed, while values are written, so
  // strings show their quotes.
  walk_list (alist, [&] (SCM entry) {
    if (!scm_is_pair (entry))
      return;
    scm_display (SCM_CAR (entry), port);
    scm_puts (" = ", port);
    scm_write (SCM_CDR (entry), port);
    scm_newline (port);
  });
}

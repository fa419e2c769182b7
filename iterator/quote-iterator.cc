/*
 * Plays the wrapped element and at the same time broadcasts events recorded from another part.
 * create_children takes the recorded vector from the music, create_contexts picks the outlet
 * context, and the first process finds the range of entries that falls within the music's time.
 * From then on event_idx_ walks through that range, and pending_moment asks for a call at the time
 * of the next entry as well as at the element's. Events are filtered by type and, where needed,
 * transposed on a copy.
 */
#include "music-wrapper-iterator.hh"

#include "dispatcher.hh"
#include "international.hh"
#include "music.hh"
#include "stream-event.hh"

#include <cstdint>

namespace
{
// The largest index of VEC whose time is not after KEY, or 0.
size_t
binsearch_scm_vector (SCM vec, SCM key, bool (*less) (SCM, SCM))
{
  // VEC must be sorted by time and hold at least one entry. With times 0, 1, 2, 3 and key 2.5, mid
  // 2 moves lo to 2, then the entry at mid 3 is too late and 2 is returned.
  size_t lo = 0;
  size_t hi = scm_c_vector_length (vec);
  while (true)
    {
      size_t const mid = (lo + hi) / 2;
      SCM const t = scm_caar (scm_c_vector_ref (vec, mid));
      if (less (key, t))
        {
          if (mid - lo <= 1)
            return lo;
          hi = mid;
        }
      else
        {
          if (hi - mid <= 1)
            return mid;
          lo = mid;
        }
    }
}

// Plays its element and, alongside, the recorded events of another part
// that fall within its time, into a context of their own.
class Quote_iterator : public Music_wrapper_iterator
{
public:
  Moment pending_moment () const override
  {
    Moment p = Music_wrapper_iterator::pending_moment ();
    // Recorded times are absolute, while the iterator counts from its own start: with
    // start_moment_ 5, an entry at 21/4 is pending at 1/4.
    if (quote_ok ())
      p = std::min (p, vector_moment (event_idx_) - start_moment_);
    return p;
  }
  void process (Moment m) override;
  void derived_mark () const override
  {
    Music_wrapper_iterator::derived_mark ();
    scm_gc_mark (event_vector_);
    scm_gc_mark (transposed_events_);
    if (Context *c = quote_outlet_.get_context ())
      scm_gc_mark (c->self_cell ());
  }
  void create_children () override
  {
    Music_wrapper_iterator::create_children ();
    event_vector_ = get_property (music_, "quoted-events");
  }
  void create_contexts () override;
  void do_quit () override
  {
    Music_wrapper_iterator::do_quit ();
    quote_outlet_.set_context (nullptr);
  }

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());

private:
  static constexpr uint64_t unset_ = UINT64_MAX;

  Moment vector_moment (uint64_t i) const
  {
    return *unsmob<Moment> (scm_caar (scm_c_vector_ref (event_vector_, i)));
  }
  bool quote_ok () const
  {
    // The order matters: vector_moment may only be reached with a valid index. Main parts are
    // compared, so an entry at the stop time is left out even with a negative grace part.
    return event_idx_ != unset_ && scm_is_vector (event_vector_)
           && event_idx_ <= end_idx_
           && vector_moment (event_idx_).main_part_ < stop_moment_.main_part_;
  }
  bool accept_music_type (Stream_event *ev, bool cue) const;
  bool check_vector ();

  Context_handle quote_outlet_;
  Moment start_moment_;
  Moment stop_moment_;
  SCM event_vector_ = SCM_EOL;
  uint64_t event_idx_ = unset_;
  uint64_t end_idx_ = 0;
  SCM transposed_events_ = SCM_EOL;
};

void
Quote_iterator::create_contexts ()
{
  Music_wrapper_iterator::create_contexts ();
  Context *c = get_context ();
  if (!c)
    return;
  SCM const type = get_property (music_, "quoted-context-type");
  if (scm_is_symbol (type))
    {
      SCM const id_scm = get_property (music_, "quoted-context-id");
      std::string const id = scm_is_string (id_scm) ? vo_scm2string (id_scm) : "";
      if (Context *q = c->find_create_context (CENTER, type, id, SCM_EOL))
        {
          quote_outlet_.set_context (q);
          return;
        }
      music_->warning (_f ("cannot find or create context: %s",
                           Context::diagnostic_id (type, id).c_str ()));
    }
  // Reached without a context type and after a failed search: the events then go to the default
  // context found from the element's own.
  quote_outlet_.set_context (c->get_default_interpreter ("", music_));
}

// The vector must hold entries ((time . transposition) . events) with a
// moment as time; anything else quotes nothing.
bool
Quote_iterator::check_vector ()
{
  if (!scm_is_vector (event_vector_))
    return false;
  size_t const n = scm_c_vector_length (event_vector_);
  bool good = n > 0;
  for (size_t i = 0; good && i < n; i++)
    {
      SCM const e = scm_c_vector_ref (event_vector_, i);
      good = scm_is_pair (e) && scm_is_pair (SCM_CAR (e))
             && unsmob<Moment> (SCM_CAAR (e));
    }
  if (!good)
    {
      music_->programming_error ("malformed quoted events: "
                                 + print_scm_val (event_vector_));
      // With the vector gone, later calls return early and the error is not repeated.
      event_vector_ = SCM_EOL;
    }
  return good;
}

bool
Quote_iterator::accept_music_type (Stream_event *ev, bool cue) const
{
  Context *c = get_context ();
  if (!c)
    return false;
  SCM accept = SCM_EOL;
  if (cue)
    accept = get_property (c, "quotedCueEventTypes");
  // A cue without types of its own falls back to the general list.
  if (scm_is_null (accept))
    accept = get_property (c, "quotedEventTypes");
  if (is_circular_list (accept))
    return false;
  for (SCM s = accept; scm_is_pair (s); s = SCM_CDR (s))
    if (ev->internal_in_event_class (SCM_CAR (s)))
      return true;
  return false;
}

void
Quote_iterator::process (Moment m)
{
  // This also hands the element moments that only the recording asked for; a finished element is
  // left alone.
  if (!Music_wrapper_iterator::pending_moment ().main_part_.is_infinity ())
    Music_wrapper_iterator::process (m);
  if (!scm_is_vector (event_vector_))
    return;
  Context *c = get_context ();
  if (event_idx_ == unset_)
    {
      if (!check_vector () || !c)
        return;
      Moment const now = c->now_mom ();
      event_idx_ = binsearch_scm_vector (event_vector_, now.smobbed_copy (),
                                         &moment_less);
      // Ties the recording's time to the iterator's: with now 3, start_mom_ 0 and length 1,
      // entries from 3 up to but not at 4 are played.
      start_moment_ = now - start_mom_;
      stop_moment_ = start_moment_ + music_length_;
      end_idx_ = binsearch_scm_vector (event_vector_,
                                       stop_moment_.smobbed_copy (), &moment_less);
    }
  Moment const t = m + start_moment_;
  // Passes over entries before t, such as one before the start that the search may give, and
  // leaves a later one for its own moment.
  while (event_idx_ <= end_idx_)
    {
      Moment const em = vector_moment (event_idx_);
      if (em > t)
        return;
      if (em == t)
        break;
      event_idx_++;
    }
  if (!quote_ok ())
    return;
  SCM const entry = scm_c_vector_ref (event_vector_, event_idx_);
  Pitch const *q = unsmob<Pitch> (SCM_CDAR (entry));
  Pitch const *p_music = unsmob<Pitch> (get_property (music_, "quoted-transposition"));
  Pitch p_value;
  Pitch const *p = nullptr;
  // The music's own transposition wins over the context's; p_value holds a copy, so p stays valid
  // through the loop below.
  if (p_music)
    p_value = p_music->negated (), p = &p_value;
  else if (c)
    if (Pitch const *i = unsmob<Pitch> (get_property (c, "instrumentTransposition")))
      p_value = *i, p = &p_value;
  SCM const id = get_property (music_, "quoted-context-id");
  bool const cue = scm_is_string (id) && vo_scm2string (id) == "cue";
  Context *outlet = quote_outlet_.get_context ();
  SCM const events = SCM_CDR (entry);
  if (!is_circular_list (events))
    for (SCM s = events; scm_is_pair (s); s = SCM_CDR (s))
      {
        Stream_event *ev = unsmob<Stream_event> (SCM_CAR (s));
        if (!ev)
          {
            music_->programming_error ("no music found in quote");
            continue;
          }
        if (!accept_music_type (ev, cue))
          continue;
        if (q || p)
          {
            // The copy leaves the recording unchanged; transposed_events_ keeps the copy marked as
            // long as the iterator lives.
            ev = ev->clone ();
            ev->make_transposable ();
            ev->transpose (pitch_interval (p ? *p : Pitch (), q ? *q : Pitch ()));
            transposed_events_ = scm_cons (ev->unprotect_self (), transposed_events_);
          }
        if (outlet)
          outlet->event_source ()->broadcast (ev);
      }
  // Moves on even when nothing was sent; otherwise pending_moment would name this same time again
  // and again.
  event_idx_++;
}

VO_ITERATOR_CONSTRUCTOR (Quote_iterator);
} // namespace

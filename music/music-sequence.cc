/*
 * Computes the length, start and relative pitches of music from the list in its `elements'. The
 * functions on plain lists do the work; the callbacks check their Scheme arguments, fetch the list
 * and hand back the result as a new Scheme object. An empty list gives a zero moment. After a
 * circular list is reported, the value gathered so far is still returned.
 */
#include "music-sequence.hh"

#include "duration.hh"
#include "international.hh"
#include "music.hh"
#include "smobs.hh"
#include "warn.hh"

namespace
{
// Calls F with each music of LIST; a circular list ends the walk.
template <class F>
void
each_music (SCM list, F &&f)
{
  if (!walk_list (list, [&] (SCM x) {
        if (Music *m = unsmob<Music> (x))
          f (m);
      }))
    programming_error (_ ("circular music list"));
}
} // namespace

// Each length is added one step late, because a grace part counts only if no main time follows it
// directly. A grace of 1/8 before a note of 1/4: PREVIOUS is the grace when the note is met, its
// grace part is cleared, and the total is 1/4 with no grace part.
Moment
Music_sequence::cumulative_length (SCM list)
{
  Moment total;
  Moment previous;
  each_music (list, [&] (Music *m) {
    Moment const l = m->get_length ();
    if (previous.grace_part_.sign () && l.main_part_.sign ())
      previous.grace_part_ = Rational (0);
    total += previous;
    previous = l;
  });
  // Grace time at the end of the list has no following note and is dropped as well.
  previous.grace_part_ = Rational (0);
  return total + previous;
}

// Unlike the other walks, this one reports elements that are not music, so it does not use
// each_music, which passes over them silently.
Moment
Music_sequence::maximum_length (SCM list)
{
  Moment result;
  if (!walk_list (list, [&] (SCM x) {
        Music const *m = unsmob<Music> (x);
        if (!m)
          {
            programming_error (_ ("Music sequence should have music elements"));
            return;
          }
        Moment const l = m->get_length ();
        if (Moment::compare (result, l) < 0)
          result = l;
      }))
    programming_error (_ ("circular music list"));
  return result;
}

// The search begins at zero, so the result is zero or earlier, even if every element starts later.
Moment
Music_sequence::minimum_start (SCM list)
{
  Moment result;
  each_music (list, [&] (Music *m) {
    Moment const s = m->start_mom ();
    if (Moment::compare (s, result) < 0)
      result = s;
  });
  return result;
}

// Elements with neither length nor start are passed over. For a plain note followed by a grace
// starting at -1/8 this gives 0, where minimum_start gives -1/8. The walk cannot be broken off, so
// FOUND keeps later elements from being computed.
Moment
Music_sequence::first_start (SCM list)
{
  Moment result;
  bool found = false;
  each_music (list, [&] (Music *m) {
    if (found)
      return;
    Moment const s = m->start_mom ();
    Moment const l = m->get_length ();
    if (l.to_bool () || s.to_bool ())
      result = s, found = true;
  });
  return result;
}

namespace
{
// FNAME is the calling callback's own name, so that a wrong argument is reported under it.
SCM
elements_arg (SCM music, char const *fname)
{
  return get_property (vo_smob_arg<Music> (music, 1, fname), "elements");
}
} // namespace

SCM
Music_sequence::cumulative_length_callback (SCM music)
{
  return cumulative_length (elements_arg (music, __func__)).smobbed_copy ();
}

SCM
Music_sequence::maximum_length_callback (SCM music)
{
  return maximum_length (elements_arg (music, __func__)).smobbed_copy ();
}

SCM
Music_sequence::event_chord_length_callback (SCM music)
{
  Music const *m = vo_smob_arg<Music> (music, 1, __func__);
  // The chord's own duration wins over the lengths of its elements, which are then not computed.
  if (Duration const *d = unsmob<Duration> (get_property (m, "duration")))
    return Moment (d->get_length ()).smobbed_copy ();
  return maximum_length (get_property (m, "elements")).smobbed_copy ();
}

SCM
Music_sequence::minimum_start_callback (SCM music)
{
  return minimum_start (elements_arg (music, __func__)).smobbed_copy ();
}

SCM
Music_sequence::first_start_callback (SCM music)
{
  return first_start (elements_arg (music, __func__)).smobbed_copy ();
}

SCM
Music_sequence::simultaneous_relative_callback (SCM music, SCM pitch)
{
  SCM elts = elements_arg (music, __func__);
  Pitch const *p = vo_smob_arg<Pitch> (pitch, 2, __func__);
  // False hands on the pitch reached by the last element, which the music that follows is relative
  // to.
  return music_list_to_relative (elts, *p, false).smobbed_copy ();
}

SCM
Music_sequence::event_chord_relative_callback (SCM music, SCM pitch)
{
  SCM elts = elements_arg (music, __func__);
  Pitch const *p = vo_smob_arg<Pitch> (pitch, 2, __func__);
  // True hands on the pitch of the first element, so what follows a chord is relative to its first
  // note.
  return music_list_to_relative (elts, *p, true).smobbed_copy ();
}

// The number is the count of SCM parameters and must agree with the declaration in the class.
VO_MAKE_SCHEME_CALLBACK (Music_sequence, maximum_length_callback, 1);
VO_MAKE_SCHEME_CALLBACK (Music_sequence, event_chord_length_callback, 1);
VO_MAKE_SCHEME_CALLBACK (Music_sequence, cumulative_length_callback, 1);
VO_MAKE_SCHEME_CALLBACK (Music_sequence, minimum_start_callback, 1);
VO_MAKE_SCHEME_CALLBACK (Music_sequence, first_start_callback, 1);
VO_MAKE_SCHEME_CALLBACK (Music_sequence, simultaneous_relative_callback, 2);
VO_MAKE_SCHEME_CALLBACK (Music_sequence, event_chord_relative_callback, 2);

/*
 * Computes how long repeated music lasts and where it starts. The volta length adds the cumulative
 * length of the alternatives to one body; the unfolded length multiplies the body by the repeat
 * count and shares the repeats among the alternatives. Both unfolded parts take the count from
 * unfolded_count, so a refused count becomes 1 for body and alternatives alike.
 */
#include "repeated-music.hh"

#include "international.hh"
#include "music-sequence.hh"
#include "music.hh"
#include "smobs.hh"

Music *
Repeated_music::body (Music const *me)
{
  return unsmob<Music> (get_property (me, "element"));
}

SCM
Repeated_music::alternatives (Music const *me)
{
  return get_property (me, "elements");
}

int
Repeated_music::repeat_count (Music const *me)
{
  SCM count = get_property (me, "repeat-count");
  if (is_scm<int> (count))
    return scm_to_int (count);
  me->programming_error (_f ("repeat-count must be an integer, not %s",
                             vo_scm_write_string (count).c_str ()));
  return 0;
}

bool
Repeated_music::count_fits (Music const *me, long count)
{
  if (count > unfold_limit)
    return false;
  // Zero and negative counts pass here as well, without measuring the body.
  if (count <= 1)
    return true;
  Rational const body = body_get_length (me).main_part_;
  Rational const n (count);
  // The product is formed only after product_fits accepts it, as the multiplication itself could
  // overflow.
  return Rational::product_fits (body, n) && Music::length_fits_grid (body * n);
}

int
Repeated_music::unfolded_count (Music const *me)
{
  int const count = repeat_count (me);
  return count_fits (me, count) ? count : 1;
}

Moment
Repeated_music::body_get_length (Music const *me)
{
  Music const *b = body (me);
  return b ? b->get_length () : Moment ();
}

Moment
Repeated_music::alternatives_get_length (Music const *me)
{
  SCM alts = alternatives (me);
  long const len = scm_ilength (alts);
  // scm_ilength is negative for circular and dotted lists, which count as having no alternatives
  // here.
  if (len <= 0)
    return Moment ();
  long const count = unfolded_count (me);
  // The first alternative serves the repeats that the others leave.
  Moment result;
  long done = 0;
  for (SCM s = alts; scm_is_pair (s) && done < count; s = SCM_CDR (s), done++)
    {
      Music const *m = unsmob<Music> (SCM_CAR (s));
      Moment const l = m ? m->get_length () : Moment ();
      // Count 4 with alternatives A and B plays A 4 - 2 + 1 = 3 times and B once. Count 2 with
      // three alternatives plays the first two once each and leaves out the third.
      long const times = done ? 1 : std::max (1L, count - len + 1);
      result += l * Rational (times);
      done += times - 1;
    }
  return result;
}

Moment
Repeated_music::alternatives_volta_get_length (Music const *me)
{
  return Music_sequence::cumulative_length (alternatives (me));
}

SCM
Repeated_music::volta_music_length (SCM music)
{
  Music const *me = vo_smob_arg<Music> (music, 1, __func__);
  return (body_get_length (me) + alternatives_volta_get_length (me))
    .smobbed_copy ();
}
VO_MAKE_SCHEME_CALLBACK (Repeated_music, volta_music_length, 1);

SCM
Repeated_music::unfolded_music_length (SCM music)
{
  Music const *me = vo_smob_arg<Music> (music, 1, __func__);
  Moment const a = alternatives_get_length (me);
  Moment const b = body_get_length (me);
  Moment const n (Rational (unfolded_count (me)));
  // Just the body's main part is multiplied; its grace part does not enter the total.
  return (n * b.main_part_ + a).smobbed_copy ();
}
VO_MAKE_SCHEME_CALLBACK (Repeated_music, unfolded_music_length, 1);

SCM
Repeated_music::first_start (SCM music)
{
  Music const *me = vo_smob_arg<Music> (music, 1, __func__);
  // The alternatives decide the start only when there is no body.
  if (Music const *b = body (me))
    return b->start_mom ().smobbed_copy ();
  return Music_sequence::first_start (alternatives (me)).smobbed_copy ();
}
VO_MAKE_SCHEME_CALLBACK (Repeated_music, first_start, 1);

SCM
Repeated_music::minimum_start (SCM music)
{
  Music const *me = vo_smob_arg<Music> (music, 1, __func__);
  if (Music const *b = body (me))
    return b->start_mom ().smobbed_copy ();
  return Music_sequence::minimum_start (alternatives (me)).smobbed_copy ();
}
VO_MAKE_SCHEME_CALLBACK (Repeated_music, minimum_start, 1);

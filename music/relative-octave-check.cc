/*
 * Compares a check's pitch with the one that relative entry reaches from LAST, warns when they
 * differ, and returns LAST moved by the octaves between them.
 */
#include "relative-octave-music.hh"

#include "international.hh"
#include "music.hh"
#include "smobs.hh"

SCM
Relative_octave_check::relative_callback (SCM music, SCM last)
{
  Music const *m = vo_smob_arg<Music> (music, 1, __func__);
  Pitch const *l = vo_smob_arg<Pitch> (last, 2, __func__);
  int correction = 0;
  if (Pitch const *c = unsmob<Pitch> (get_property (m, "pitch")))
    {
      Pitch const r = Pitch (-1, c->get_notename (), c->get_alteration ())
                        .to_relative_octave (*l);
      if (Pitch::compare (r, *c))
        {
          m->warning (_ ("Failed octave check, got: ") + r.to_string ());
          // With the check at octave 1 and R at octave 0 this is 1, so LAST at octave 0 goes back
          // at octave 1.
          correction = c->get_octave () - r.get_octave ();
        }
    }
  return Pitch (l->get_octave () + correction, l->get_notename (),
                l->get_alteration ())
    .smobbed_copy ();
}
VO_MAKE_SCHEME_CALLBACK (Relative_octave_check, relative_callback, 2);

#include "vora-guile-macros.hh"
#include "request-limits.hh"
#include "phase-timer.hh"
#include "cpu-timer.hh"
#include "global-context.hh"
#include "international.hh"
#include "music-iterator.hh"
#include "music-output.hh"
#include "music.hh"
#include "output-def.hh"
#include "context-def.hh"
#include "engraver.hh"
#include "translator-group.hh"
#include "warn.hh"

namespace
{
// Interpretations under way (an applied procedure may start one).
int interpretation_depth = 0;

void
leave_interpretation (void *)
{
  if (interpretation_depth > 0)
    interpretation_depth--;
}

// The name of the global context's default child when the layout has no
// definition of it (a layout that redefines Score as a number), else #f.
SCM
missing_default_child (Global_context const *g)
{
  SCM const name = g->default_child_context_name ();
  if (scm_is_symbol (name)
      && !unsmob<Context_def> (find_context_def (g->get_output_def (), name)))
    return name;
  return SCM_BOOL_F;
}

Global_context *
global_arg (SCM x, int pos, char const *fname)
{
  Global_context *g = unsmob<Global_context> (x);
  if (!g)
    vo_wrong_smob_arg (Context::is_smob, x, pos, fname);
  return g;
}
} // namespace

VO_DEFINE (vo_make_global_context, "vo:make-global-context", 1, 0, 0,
           (SCM output_def),
           "Set up a global interpretation context, using the output block"
           " @var{output-def}.  The context is returned.")
{
  Output_def *odef = vo_smob_arg<Output_def> (output_def, 1, __func__);
  return (new Global_context (odef))->unprotect_self ();
}

VO_DEFINE (vo_interpret_music_expression, "vo:interpret-music-expression", 2,
           0, 0, (SCM mus, SCM ctx),
           "Interpret the music expression @var{mus} in the global context"
           " @var{ctx}.  The context is returned in its final state.")
{
  Music *music = vo_smob_arg<Music> (mus, 1, __func__);
  Global_context *g = global_arg (ctx, 2, __func__);
  if (interpretation_depth >= Global_context::max_interpretation_depth_)
    {
      music->non_fatal_error (
        _f ("interpretations nested too deeply (more than %d levels)",
            Global_context::max_interpretation_depth_));
      return SCM_BOOL_F;
    }
  SCM const missing = missing_default_child (g);
  if (scm_is_true (missing))
    {
      music->non_fatal_error (_f ("cannot create default child context: %s",
                                  vo_scm_write_string (missing).c_str ()));
      return SCM_BOOL_F;
    }
  // Counted from before the iterator is made: its constructor is the
  // score's code and may interpret in turn.
  scm_dynwind_begin (scm_t_dynwind_flags (0));
  interpretation_depth++;
  scm_dynwind_unwind_handler (leave_interpretation, nullptr,
                              SCM_F_WIND_EXPLICITLY);
  Cpu_timer timer;
  Phase_timer::mark ("interpreting");
  message (_ ("Interpreting music..."));
  // Music too deep to be walked whole is dropped where the walk meets it:
  // its error is given, and nothing of it is played on.
  unsigned long const refusals = Depth_guard::refusals ();
  SCM it = SCM_BOOL_F;
  SCM result = SCM_BOOL_F;
  // A limit may end the request while the iterator is made (the lengths
  // of the music are the score's code) or while it runs.
  try
    {
      it = Music_iterator::get_static_get_iterator (music);
      Music_iterator *iter = unsmob<Music_iterator> (it);
      if (iter->ok () && Depth_guard::refusals () == refusals
          && g->run_iterator_on_me (iter))
        {
          iter->quit ();
          g->internal_send_stream_event (vo_symbol2scm ("Finish"), nullptr);
          debug_output (_f ("elapsed time: %.2f seconds", timer.read ()));
          result = ctx;
        }
    }
  catch (Request_ended const &)
    {
      scm_dynwind_end ();
      throw;
    }
  scm_dynwind_end ();
  scm_remember_upto_here_1 (it);
  return result;
}

VO_DEFINE (vo_make_global_translator, "vo:make-global-translator", 1, 0, 0,
           (SCM global),
           "Create a translator group and connect it to the global context"
           " @var{global}.  The translator group is returned.")
{
  Global_context *g = global_arg (global, 1, __func__);
  Translator_group *tg = new Translator_group;
  tg->connect_to_context (g);
  g->set_implementation (tg->self_cell ());
  return tg->unprotect_self ();
}

VO_DEFINE (vo_run_translator, "vo:run-translator", 2, 1, 0,
           (SCM mus, SCM output_def, SCM key),
           "Process @var{mus} according to @var{output-def}.  An"
           " interpretation context is set up, and @var{mus} is interpreted"
           " with it.  The context is returned in its final state.\n\n"
           "Optionally, this routine takes an object-key to to uniquely"
           " identify the score block containing it.")
{
  (void) key;
  vo_smob_arg<Music> (mus, 1, __func__);
  vo_smob_arg<Output_def> (output_def, 2, __func__);
  SCM const g = vo_make_global_context (output_def);
  vo_make_global_translator (g);
  // Grobs that no score engraver took are released with the run.
  size_t const mark = untypeset_grobs_mark ();
  unsigned long const refusals = Depth_guard::refusals ();
  SCM found = SCM_BOOL_F;
  try
    {
      found = vo_interpret_music_expression (mus, g);
    }
  catch (Request_ended const &)
    {
      release_untypeset_grobs (mark);
      throw;
    }
  release_untypeset_grobs (mark);
  if (scm_is_false (found) && Depth_guard::refusals () == refusals
      && scm_is_false (missing_default_child (unsmob<Global_context> (g))))
    unsmob<Music> (mus)->warning (_ ("no music found in score"));
  return g;
}

VO_DEFINE (vo_format_output, "vo:format-output", 1, 0, 0, (SCM context),
           "Given a global context in its final state, process it and return"
           " the @code{Music_output} object in its final state.")
{
  Global_context *g = global_arg (context, 1, __func__);
  SCM const out = g->get_output ();
  progress_indication ("\n");
  if (Music_output *output = unsmob<Music_output> (out))
    output->process ();
  return out;
}

SCM
translator_score_run (SCM music, SCM def)
{
  // Music too deep to be walked whole is dropped, not engraved in part.
  unsigned long const refusals = Depth_guard::refusals ();
  SCM const g = vo_run_translator (music, def, SCM_UNDEFINED);
  if (Depth_guard::refusals () != refusals)
    return SCM_BOOL_F;
  SCM const out = vo_format_output (g);
  return unsmob<Music_output> (out) ? out : SCM_BOOL_F;
}

#include "context.hh"
#include "dispatcher.hh"
#include "engraver.hh"
#include "grob-properties.hh"
#include "international.hh"
#include "listener.hh"
#include "moment.hh"
#include "nested-property.hh"
#include "stream-event.hh"
#include "warn.hh"

// Pushes the overrides of graceSettings while grace notes run and takes
// exactly those off again afterwards.
class Grace_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Grace_engraver);

public:
  void derived_mark () const override;
  void start_translation_timestep ();
  void process_music ();
  void finalize () override;
  void listen_grace_change (Stream_event *ev)
  {
    consider_change_grace_settings (ev);
  }

private:
  // CAUSE, the grace change when one is heard, locates the messages of
  // settings that no \set gave.
  void consider_change_grace_settings (Stream_event const *cause = nullptr);
  Listener grace_listener () const;
  bool subscribed () const { return last_moment_.main_part_ != Rational (-1); }

  Moment last_moment_ = Moment (Rational (-1));
  // ((context grob-name . entry) ...), the latest first.
  SCM pushed_ = SCM_EOL;
  // The graceSettings whose unknown contexts were reported: each grace
  // group reads them again.
  SCM reported_ = SCM_BOOL_F;
};

Grace_engraver::Grace_engraver (Context *c) : Engraver (c) {}

void
Grace_engraver::boot ()
{
}

void
Grace_engraver::derived_mark () const
{
  scm_gc_mark (pushed_);
  scm_gc_mark (reported_);
}

Listener
Grace_engraver::grace_listener () const
{
  return Listener (
    Callback1_wrapper::make_smob<translator_listener_trampoline<
      Grace_engraver, &Grace_engraver::listen_grace_change>> (),
    self_cell ());
}

void
Grace_engraver::start_translation_timestep ()
{
  if (!subscribed ())
    consider_change_grace_settings ();
}

void
Grace_engraver::process_music ()
{
  if (now_mom () != last_moment_)
    consider_change_grace_settings ();
}

void
Grace_engraver::finalize ()
{
  if (subscribed ())
    context ()->event_source ()->remove_listener (grace_listener (),
                                                  vo_symbol2scm ("GraceChange"));
}

namespace
{
// (context-name grob-name path value), the path a symbol or a list of
// symbols.
bool
is_setting (SCM entry)
{
  if (scm_ilength (entry) != 4)
    return false;
  SCM const path = scm_caddr (entry);
  return scm_is_symbol (scm_car (entry)) && scm_is_symbol (scm_cadr (entry))
         && (scm_is_symbol (path) || is_symbol_path (path));
}
} // namespace

void
Grace_engraver::consider_change_grace_settings (Stream_event const *cause)
{
  Moment const now = now_mom ();
  if (!now.grace_part_.sign ())
    {
      for (SCM s = pushed_; scm_is_pair (s); s = scm_cdr (s))
        {
          SCM const record = scm_car (s);
          Context *const c = unsmob<Context> (scm_car (record));
          if (c)
            Grob_property_info (c, scm_cadr (record))
              .matched_pop (scm_cddr (record));
        }
      pushed_ = SCM_EOL;
    }
  else if (!last_moment_.grace_part_.sign ())
    {
      SCM const settings = get_property (context (), "graceSettings");
      pushed_ = SCM_EOL;
      // Messages go to the \set, else to the grace music; settings of a
      // definition for an engraver placed where they do not apply have
      // neither, and an unknown context there is skipped quietly.
      Input const *where
        = context ()->setting_origin (vo_symbol2scm ("graceSettings"));
      if (!where && cause)
        where = cause->origin ();
      Origin_diagnostics const at (where);
      bool unknown = false;
      if (scm_ilength (settings) > 0)
        for (SCM s = settings; scm_is_pair (s); s = scm_cdr (s))
          {
            SCM const entry = scm_car (s);
            if (!is_setting (entry))
              {
                programming_error (_f ("invalid graceSettings entry: %s",
                                       print_scm_val (entry).c_str ()));
                continue;
              }
            SCM const type = scm_car (entry);
            Context *const c = context ()->find_context (UP, type, "");
            if (!c)
              {
                unknown = true;
                if (where && !scm_is_eq (settings, reported_))
                  at.warning (
                    "cannot find context from graceSettings: "
                    + vo_symbol2string (type));
                continue;
              }
            SCM const grob = scm_cadr (entry);
            SCM path = scm_caddr (entry);
            if (scm_is_symbol (path))
              path = scm_list_1 (path);
            SCM const pushed
              = Grob_property_info (c, grob).push (path, scm_cadddr (entry),
                                                   &at);
            pushed_ = scm_cons (scm_cons2 (c->self_cell (), grob, pushed),
                                pushed_);
          }
      if (unknown)
        reported_ = settings;
    }
  if (!subscribed ())
    context ()->event_source ()->add_listener (grace_listener (),
                                               vo_symbol2scm ("GraceChange"));
  last_moment_ = now;
}

VO_ADD_TRANSLATOR (Grace_engraver,
                   /* create */ "",
                   /* doc */ "Set font size and other properties for grace"
                             " notes.",
                   /* read */ "graceSettings ",
                   /* write */ "");

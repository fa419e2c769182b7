/*
 * Turns translator hooks into calls of the Scheme procedure `recorder-hook` and gives tests
 * primitives that build such recorders, read translator groups and performances, and drive an
 * interpretation from a list of moments. The engraver and the performer recorder share the helper
 * `hook`, which finds the procedure by name at call time, so Scheme must define it before a
 * recorder's first hook runs. The scripted iterator depends on `iterator-step` in the same way.
 * define_recording_primitives binds the helpers as Scheme procedures and has to run before
 * expressions that use them.
 */
#include "recording-translator.hh"

#include "audio-column.hh"
#include "audio-item.hh"
#include "audio-staff.hh"
#include "context.hh"
#include "global-context.hh"
#include "grob.hh"
#include "music-iterator.hh"
#include "performance.hh"
#include "stream-event.hh"
#include "translator-group.hh"

#include <vector>

namespace
{
void
hook (SCM label, char const *name, Translator *t, SCM args = SCM_EOL)
{
  // Evaluated anew for each hook, so a later redefinition of the procedure is picked up; without a
  // definition the evaluation raises.
  SCM const proc = scm_c_eval_string ("recorder-hook");
  // Spreads the list into arguments: a note heard by label V becomes (recorder-hook 'V 'listen
  // translator event), and a hook without extras passes just three.
  scm_apply_0 (proc, scm_cons2 (label, scm_from_utf8_symbol (name),
                                scm_cons (t->self_cell (), args)));
}
} // namespace

Recording_engraver::Recording_engraver (Context *c) : Engraver (c) {}

// The label is a Scheme value in a C++ member. derived_mark marks it; without that the collector
// could free it while the recorder lives.
Recording_engraver::Recording_engraver (Context *c, SCM label, bool last)
  : Engraver (c), label_ (label), last_ (last)
{
}

void
Recording_engraver::boot ()
{
  // Registration order is visible: vo:translator-description lists note-event before rest-event,
  // and a test compares that text.
  VO_ADD_LISTENER (Recording_engraver, note);
  VO_ADD_LISTENER (Recording_engraver, rest);
  // The name `grob` becomes the key grob-interface, so grobs with that interface arrive here. The
  // start and end sides are looked up separately, which lets both use the same name.
  VO_ADD_ACKNOWLEDGER (Recording_engraver, grob);
  VO_ADD_END_ACKNOWLEDGER (Recording_engraver, grob);
}

void Recording_engraver::initialize () { hook (label_, "initialize", this); }
void Recording_engraver::finalize () { hook (label_, "finalize", this); }
void
Recording_engraver::start_translation_timestep ()
{
  hook (label_, "start", this);
}
void
Recording_engraver::stop_translation_timestep ()
{
  hook (label_, "stop", this);
}
void Recording_engraver::process_music () { hook (label_, "process-music", this); }
void
Recording_engraver::process_acknowledged ()
{
  hook (label_, "process-acknowledged", this);
}
void
Recording_engraver::listen_note (Stream_event *ev)
{
  hook (label_, "listen", this, scm_list_1 (ev->self_cell ()));
}
void
Recording_engraver::listen_rest (Stream_event *ev)
{
  hook (label_, "listen-rest", this, scm_list_1 (ev->self_cell ()));
}
void
Recording_engraver::acknowledge_grob (Grob_info info)
{
  // A script attached to this hook takes (self grob origin). The origin shows who made the grob,
  // as in the trace entry (A acknowledge NoteHead V).
  hook (label_, "acknowledge", this,
        scm_list_2 (info.grob ()->self_cell (),
                    info.origin_translator ()->self_cell ()));
}
void
Recording_engraver::acknowledge_end_grob (Grob_info info)
{
  hook (label_, "acknowledge-end", this,
        scm_list_2 (info.grob ()->self_cell (),
                    info.origin_translator ()->self_cell ()));
}

VO_ADD_TRANSLATOR (Recording_engraver, "", "Records its hooks.", "", "");

Recording_performer::Recording_performer (Context *c) : Performer (c) {}

Recording_performer::Recording_performer (Context *c, SCM label, bool last)
  : Performer (c), label_ (label), last_ (last)
{
}

void
Recording_performer::boot ()
{
  // No acknowledger is added: audio elements come in through the virtual
  // acknowledge_audio_element, so this class gets no acknowledger table, which a test checks.
  VO_ADD_LISTENER (Recording_performer, note);
}

void Recording_performer::initialize () { hook (label_, "initialize", this); }
void Recording_performer::finalize () { hook (label_, "finalize", this); }
void
Recording_performer::start_translation_timestep ()
{
  hook (label_, "start", this);
}
void
Recording_performer::stop_translation_timestep ()
{
  hook (label_, "stop", this);
}
void
Recording_performer::process_music ()
{
  hook (label_, "process-music", this);
}
// May run more than once in a step: after an audio element is acknowledged, the tests see the
// Score's performer called here a second time.
void
Recording_performer::create_audio_elements ()
{
  hook (label_, "create-audio-elements", this);
}
void
Recording_performer::acknowledge_audio_element (Audio_element_info info)
{
  // The origin can be null, and Scheme then gets #f, as in the trace entry (S acknowledge-audio
  // Audio_element #f).
  SCM const origin = info.origin_translator_
                       ? info.origin_translator_->self_cell ()
                       : SCM_BOOL_F;
  SCM const kind = scm_from_utf8_symbol (info.elem_->class_name ());
  hook (label_, "acknowledge-audio", this, scm_list_2 (kind, origin));
}
void
Recording_performer::listen_note (Stream_event *ev)
{
  hook (label_, "listen", this, scm_list_1 (ev->self_cell ()));
}

VO_ADD_TRANSLATOR (Recording_performer, "", "Records its hooks.", "", "");

namespace
{
// (test-recorder CONTEXT LABEL MUST-BE-LAST KIND): a new recorder,
// an engraver unless KIND is 'performer.
SCM
make_recorder (SCM context, SCM label, SCM last, SCM kind)
{
  Context *c = unsmob<Context> (context);
  Translator *t;
  if (scm_is_eq (kind, scm_from_utf8_symbol ("performer")))
    t = new Recording_performer (c, label, scm_is_true (last));
  else
    t = new Recording_engraver (c, label, scm_is_true (last));
  // Hands back the Scheme value and ends the protection the object has had since its construction;
  // from here on a reference held by the caller keeps it alive.
  return t->unprotect_self ();
}

// Items that count how many of them are alive.
long live_counted_items = 0;

class Counted_item : public Audio_item
{
public:
  Counted_item () { live_counted_items++; }
  ~Counted_item () override { live_counted_items--; }
};

// (test-live-audio-items): how many items of KIND 'counted are alive.
SCM
live_audio_items ()
{
  return scm_from_long (live_counted_items);
}

// (test-announce-audio PERFORMER KIND): announces a new audio item, or a
// staff for KIND 'staff, or a counted item for 'counted.
SCM
announce_audio (SCM performer, SCM kind)
{
  Performer *p = unsmob<Performer> (performer);
  Audio_element *e;
  if (scm_is_eq (kind, scm_from_utf8_symbol ("staff")))
    e = new Audio_staff;
  else if (scm_is_eq (kind, scm_from_utf8_symbol ("counted")))
    e = new Counted_item;
  else
    e = new Audio_item;
  // The raw pointer is handed over here and not touched afterwards; the origin is left null.
  p->announce_element (Audio_element_info (e, nullptr));
  return SCM_UNSPECIFIED;
}

// (test-label TRANSLATOR): a recorder's label, else the class name.
SCM
label_of (SCM t)
{
  // The recorder classes must be tried before Translator, their common base, which would match
  // them too and give the class name in place of the label. A value that is no translator comes
  // back unchanged.
  if (Recording_engraver *e = unsmob<Recording_engraver> (t))
    return e->label ();
  if (Recording_performer *p = unsmob<Recording_performer> (t))
    return p->label ();
  if (Translator *tr = unsmob<Translator> (t))
    return scm_from_utf8_symbol (tr->class_name ());
  return t;
}

// (test-group CONTEXT): the context's translator group.
SCM
group (SCM context)
{
  return unsmob<Context> (context)->implementation ();
}

// (test-bindings CONTEXT INDEX): the translators bound for INDEX.
SCM
bindings (SCM context, SCM index)
{
  Translator_group *g
    = unsmob<Translator_group> (unsmob<Context> (context)->implementation ());
  SCM r = SCM_EOL;
  // A context without a Translator_group gives the empty list. The loop conses in front, so the
  // final reversal restores the binding order.
  if (g)
    for (Method_instance const &m : g->bindings (
           Translator_precompute_index (scm_to_int (index))))
      r = scm_cons (m.instance_, r);
  return scm_reverse_x (r, SCM_EOL);
}

// (test-make-grob ENGRAVER NAME CAUSE): as the engravers make them, any
// cause.
SCM
make_grob (SCM engraver, SCM name, SCM cause)
{
  // Goes straight to internal_make_grob, past the cause check of vo:engraver-make-grob that
  // refuses a value such as 3.
  return unsmob<Engraver> (engraver)
    ->internal_make_grob (name, cause, __FILE__, __LINE__, __func__)
    ->self_cell ();
}

// (test-origin-contexts PERFORMER ASKER): the names of the origin
// contexts of an element announced by PERFORMER, asked by ASKER.
SCM
origin_contexts (SCM performer, SCM asker)
{
  Audio_element_info info;
  info.origin_translator_ = unsmob<Translator> (performer);
  SCM r = SCM_EOL;
  // Contexts run from the origin's upwards and stop below the asker's: for P in Voice, Q in Staff
  // gets (Voice), while P asking about itself gets (Voice Staff Score Global).
  for (Context *c : info.origin_contexts (unsmob<Translator> (asker)))
    r = scm_cons (c->context_name_symbol (), r);
  return scm_reverse_x (r, SCM_EOL);
}

// (test-translators CONTEXT): the group's translator list.
SCM
translators (SCM context)
{
  Translator_group *g
    = unsmob<Translator_group> (unsmob<Context> (context)->implementation ());
  return g ? g->get_simple_trans_list () : SCM_BOOL_F;
}

// (test-recurse CONTEXT PROC GROUP-PROC DIR)
SCM
recurse (SCM context, SCM proc, SCM group_proc, SCM dir)
{
  recurse_over_translators (unsmob<Context> (context), proc, group_proc,
                            Direction (scm_to_int (dir)));
  return SCM_UNSPECIFIED;
}

// (test-audio-columns PERFORMANCE): (moment-main . item count) of every
// audio column, in the order they were made.
SCM
audio_columns (SCM performance)
{
  Performance *p = unsmob<Performance> (performance);
  SCM r = SCM_EOL;
  for (Audio_element *e : p->audio_elements_)
    if (Audio_column *c = dynamic_cast<Audio_column *> (e))
      {
        Rational const m = c->when ().main_part_;
        r = scm_cons (scm_cons (scm_divide (scm_from_int64 (m.num ()),
                                            scm_from_int64 (m.den ())),
                                scm_from_size_t (c->audio_items.size ())),
                      r);
      }
  return scm_reverse_x (r, SCM_EOL);
}

// (test-performance PERFORMANCE): (ports staff-count start-main).
SCM
performance_info (SCM performance)
{
  Performance *p = unsmob<Performance> (performance);
  Rational const m = p->start_moment_.main_part_;
  return scm_list_3 (
    scm_from_bool (p->ports_), scm_from_size_t (p->audio_staffs_.size ()),
    m.is_infinity () ? scm_from_utf8_symbol ("infinite")
                     : scm_divide (scm_from_int64 (m.num ()),
                                   scm_from_int64 (m.den ())));
}

// Plays its moments; at the first it creates the contexts down to the
// bottom.  At every moment it calls (iterator-step MOMENT CONTEXT); when
// that answers 'release, it lets go of the bottom context and holds the
// score context instead.
class Scripted_iterator : public Music_iterator
{
public:
  explicit Scripted_iterator (SCM moments)
  {
    for (SCM s = moments; scm_is_pair (s); s = SCM_CDR (s))
      moments_.push_back (*unsmob<Moment> (SCM_CAR (s)));
  }
  char const *class_name () const override { return "Scripted_iterator"; }
  Moment pending_moment () const override
  {
    // Past the last moment this answers infinity: nothing is left to play.
    return next_ < moments_.size () ? moments_[next_] : Moment (Rational (1, 0));
  }
  void process (Moment m) override
  {
    if (!next_)
      descend_to_bottom_context ();
    SCM const r = scm_call_2 (scm_c_eval_string ("iterator-step"),
                              m.smobbed_copy (),
                              get_context () ? get_context ()->self_cell ()
                                             : SCM_BOOL_F);
    if (scm_is_eq (r, scm_from_utf8_symbol ("release")) && get_context ())
      {
        // Climbs until the parent is the root: from Voice to Staff, then to Score, whose parent
        // Global has no parent, and there the loop ends.
        Context *c = get_context ();
        while (c->get_parent_context ()
               && c->get_parent_context ()->get_parent_context ())
          c = c->get_parent_context ();
        set_context (c);
      }
    // A step may come from elsewhere, such as a bar line at 1 between the scripted moments 0 and
    // 3; the script then stays where it is.
    if (m == pending_moment ())
      next_++;
  }

private:
  std::vector<Moment> moments_;
  size_t next_ = 0;
};

SCM
make_scripted (SCM moments)
{
  return (new Scripted_iterator (moments))->unprotect_self ();
}

void
define (char const *name, int req, void *f)
{
  // `req` must equal the C function's parameter count, since the cast hides its type from the
  // compiler.
  scm_c_define_gsubr (name, req, 0, 0, reinterpret_cast<scm_t_subr> (f));
}
} // namespace

void
define_recording_primitives ()
{
  define ("test-label", 1, (void *) label_of);
  define ("test-recorder", 4, (void *) make_recorder);
  define ("test-announce-audio", 2, (void *) announce_audio);
  define ("test-live-audio-items", 0, (void *) live_audio_items);
  define ("test-group", 1, (void *) group);
  define ("test-bindings", 2, (void *) bindings);
  define ("test-make-grob", 3, (void *) make_grob);
  define ("test-origin-contexts", 2, (void *) origin_contexts);
  define ("test-translators", 1, (void *) translators);
  define ("test-recurse", 4, (void *) recurse);
  define ("test-audio-columns", 1, (void *) audio_columns);
  define ("test-performance", 1, (void *) performance_info);
  define ("test-scripted-iterator", 1, (void *) make_scripted);
}

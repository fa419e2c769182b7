// The dynamic, key, drum, pedal, lyric, slur and beam performers over
// small scores run by vo:run-translator under the \midi definition: the
// performance's items in announce order, each at its column's moment,
// with the volume each note gets from its span, and the spans' volumes.
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

#include "audio-column.hh"
#include "audio-item.hh"
#include "dynamic-performer.hh"
#include "performance.hh"
#include "performer.hh"
#include "translator-group.hh"
#include "vora-guile.hh"

#include <cstdio>
#include <string>

namespace
{
std::string
fixed (double v)
{
  char b[32];
  snprintf (b, sizeof b, "%.3f", v);
  return b;
}

// (test-audio PERFORMANCE): a line for each span and for each note, key,
// pedal and lyric item.
SCM
audio_lines (SCM performance)
{
  Performance *p = unsmob<Performance> (performance);
  SCM out = SCM_EOL;
  if (!p)
    return out;
  for (Audio_element *e : p->audio_elements_)
    {
      std::string line;
      Audio_item *item = dynamic_cast<Audio_item *> (e);
      Moment const at = item && item->column ? item->column->when () : Moment ();
      std::string const when = at.main_part_.to_string () + " ";
      if (auto *s = dynamic_cast<Audio_span_dynamic *> (e))
        line = s->start_moment.main_part_.to_string () + " span "
               + fixed (s->start_volume) + " to "
               + fixed (s->start_volume + s->gain);
      else if (auto *n = dynamic_cast<Audio_note *> (e))
        {
          line = when + "note " + n->pitch.to_string () + " "
                 + n->length.main_part_.to_string () + " volume "
                 + (n->dynamic ? fixed (n->dynamic->get_volume (at)) : "-");
          if (n->tie_event)
            line += " tie";
          if (n->extra_velocity)
            line += " extra " + std::to_string (n->extra_velocity);
        }
      else if (auto *k = dynamic_cast<Audio_key *> (e))
        line = when + "key " + std::to_string (k->accidentals)
               + (k->major ? " major" : " minor");
      else if (auto *d = dynamic_cast<Audio_piano_pedal *> (e))
        line = when + "pedal " + d->pedal_type
               + (d->direction < 0 ? " press" : " release");
      else if (auto *t = dynamic_cast<Audio_text *> (e))
        {
          if (t->type == Audio_text::LYRIC)
            line = when + "lyric " + t->text;
        }
      if (!line.empty ())
        out = scm_cons (scm_from_utf8_string (line.c_str ()), out);
    }
  return scm_reverse_x (out, SCM_EOL);
}

// (test-note-without-span CONTEXT): what a step of CONTEXT's dynamic
// performer does with a note heard before any process_music: the note
// acknowledged, then the end of the step.
SCM
note_without_span (SCM context)
{
  Context *c = unsmob<Context> (context);
  Translator_group *g = c ? unsmob<Translator_group> (c->implementation ())
                          : nullptr;
  if (!g)
    return SCM_BOOL_F;
  for (Method_instance const &m : g->bindings (STOP_TRANSLATION_TIMESTEP))
    if (Performer *p = unsmob<Performer> (m.instance_))
      if (std::string (p->class_name ()) == "Dynamic_performer")
        {
          // Kept by the scanned storage notes live in, as the
          // performance's are.
          Audio_note *n = new Audio_note (Pitch (), Moment (Rational (1, 4)),
                                          false, Pitch (), 0);
          p->acknowledge_audio_element (Audio_element_info (n, nullptr));
          m ();
          return scm_from_bool (n->dynamic != nullptr);
        }
  return scm_from_utf8_symbol ("none");
}

} // namespace

// Drives the performer's guards directly: no score or step order reaches
// them, since a span is always open after the first process_music and
// finishing always empties the queues.
struct Dynamic_performer_probe
{
  // (test-dynamic-guards CONTEXT): closes a span when none is open, then
  // finishes an empty queue; answers the volume that finishing gives back.
  static SCM guards (SCM context)
  {
    Context *c = unsmob<Context> (context);
    Translator_group *g = c ? unsmob<Translator_group> (c->implementation ())
                            : nullptr;
    if (!g)
      return SCM_BOOL_F;
    for (Method_instance const &m : g->bindings (STOP_TRANSLATION_TIMESTEP))
      if (auto *p = dynamic_cast<Dynamic_performer *> (
            unsmob<Performer> (m.instance_)))
        {
          Dynamic_performer::UnfinishedSpan const open = p->open_span_;
          auto const depart = p->depart_queue_.spans;
          p->open_span_ = Dynamic_performer::UnfinishedSpan ();
          p->depart_queue_.spans.clear ();
          p->close_and_enqueue_span ();
          bool const queued = !p->depart_queue_.spans.empty ()
                              || !p->return_queue_.spans.empty ();
          double const v = p->finish_queued_spans (0.25);
          p->open_span_ = open;
          p->depart_queue_.spans = depart;
          return scm_list_2 (scm_from_bool (queued), scm_from_double (v));
        }
    return scm_from_utf8_symbol ("none");
  }
};

namespace
{
std::string const preamble = R"(
% Sets a property past its type check.
#(define (force-set! c sym value)
   (let ((type (object-property sym 'translation-type?)))
     (set-object-property! sym 'translation-type? (lambda (x) #t))
     (vo:context-set-property! c sym value)
     (set-object-property! sym 'translation-type? type)))
#(define (perform music)
   (for-each (lambda (l) (vo:message "rec: ~a" l))
             (test-audio (vo:format-output
                          (vo:run-translator music $defaultmidi)))))
)";

struct Case
{
  std::string source;
  std::string expected;
};

void
check (std::vector<Case> const &cases)
{
  start_heads ();
  static bool const defined = [] {
    // Scores see what the (vora) module exports.
    SCM const vora = scm_c_resolve_module ("vora");
    scm_c_module_define (vora, "test-audio",
                         scm_c_make_gsubr ("test-audio", 1, 0, 0,
                                           reinterpret_cast<scm_t_subr> (
                                             audio_lines)));
    scm_c_module_define (vora, "test-note-without-span",
                         scm_c_make_gsubr ("test-note-without-span", 1, 0, 0,
                                           reinterpret_cast<scm_t_subr> (
                                             note_without_span)));
    scm_c_module_define (vora, "test-dynamic-guards",
                         scm_c_make_gsubr ("test-dynamic-guards", 1, 0, 0,
                                           reinterpret_cast<scm_t_subr> (
                                             Dynamic_performer_probe::guards)));
    scm_call_2 (scm_c_public_ref ("guile", "module-export!"), vora,
                scm_list_3 (scm_from_utf8_symbol ("test-audio"),
                            scm_from_utf8_symbol ("test-note-without-span"),
                            scm_from_utf8_symbol ("test-dynamic-guards")));
    return true;
  }();
  (void) defined;
  for (Case const &c : cases)
    EXPECT_EQ (recorded_log (preamble, c.source), c.expected) << c.source;
}
} // namespace

TEST (Dynamic_performer, volumes)
{
  check ({
    // No dynamic: one span at the default volume.
    {"#(perform #{ { c'4 d'4 } #})",
     "0 note c' 1/4 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "1/4 note d' 1/4 volume 0.709\n"},
    // p then f: the volume jumps; the notes of the step of a new span
    // get that span.
    {"#(perform #{ { c'4\\p d'\\f } #})",
     "0 note c' 1/4 volume 0.500\n"
     "0 span 0.500 to 0.500\n"
     "1/4 note d' 1/4 volume 0.800\n"
     "1/4 span 0.800 to 0.800\n"},
    // A crescendo from p to f ramps over its length.
    {"#(perform #{ { c'4\\p\\< d' e'\\f } #})",
     "0 note c' 1/4 volume 0.500\n"
     "0 span 0.500 to 0.800\n"
     "1/4 note d' 1/4 volume 0.650\n"
     "1/2 note e' 1/4 volume 0.800\n"
     "1/2 span 0.800 to 0.800\n"},
    // Stopped early: the volume reached holds until f.
    {"#(perform #{ { c'4\\p\\< d' e'\\! f' g'\\f } #})",
     "0 note c' 1/4 volume 0.500\n"
     "0 span 0.500 to 0.800\n"
     "1/4 note d' 1/4 volume 0.650\n"
     "1/2 note e' 1/4 volume 0.800\n"
     "1/2 span 0.800 to 0.800\n"
     "3/4 note f' 1/4 volume 0.800\n"
     "1 note g' 1/4 volume 0.800\n"
     "1 span 0.800 to 0.800\n"},
    // Back to p: up to a departure volume, then back.
    {"#(perform #{ { c'4\\p\\< d' e' f'\\p } #})",
     "0 note c' 1/4 volume 0.500\n"
     "0 span 0.500 to 0.725\n"
     "1/4 note d' 1/4 volume 0.575\n"
     "1/2 note e' 1/4 volume 0.650\n"
     "3/4 note f' 1/4 volume 0.500\n"
     "3/4 span 0.500 to 0.500\n"},
    // There and back again, each hairpin over its own length.
    {"#(perform #{ { c'4\\p\\< d' e'\\> f' g'\\p } #})",
     "0 note c' 1/4 volume 0.500\n"
     "0 span 0.500 to 0.725\n"
     "1/4 note d' 1/4 volume 0.613\n"
     "1/2 note e' 1/4 volume 0.725\n"
     "1/2 span 0.725 to 0.500\n"
     "3/4 note f' 1/4 volume 0.613\n"
     "1 note g' 1/4 volume 0.500\n"
     "1 span 0.500 to 0.500\n"},
    // f down to p.
    {"#(perform #{ { c'4\\f\\> d' e'\\p } #})",
     "0 note c' 1/4 volume 0.800\n"
     "0 span 0.800 to 0.500\n"
     "1/4 note d' 1/4 volume 0.650\n"
     "1/2 note e' 1/4 volume 0.500\n"
     "1/2 span 0.500 to 0.500\n"},
    // A crescendo never followed by a dynamic rises to a departure volume.
    {"#(perform #{ { c'4\\p\\< d' e' } #})",
     "0 note c' 1/4 volume 0.500\n"
     "0 span 0.500 to 0.725\n"
     "1/4 note d' 1/4 volume 0.575\n"
     "1/2 note e' 1/4 volume 0.650\n"},
    // A hairpin begun in the last step: its target at once, no invalid
    // volume.
    {"#(perform #{ { c'4\\p d'\\< } #})",
     "0 note c' 1/4 volume 0.500\n"
     "0 span 0.500 to 0.500\n"
     "1/4 note d' 1/4 volume 0.500\n"
     "1/4 span 0.500 to 0.725\n"},
    // Two dynamics in one step: the first counts, with the warning.
    {"#(perform #{ { c'4\\p\\f d' } #})",
     "source:1:19: warning: conflict with event: `absolute-dynamic-event'\n"
     "source:1:21: warning: discarding event: `absolute-dynamic-event'\n"
     "0 note c' 1/4 volume 0.500\n"
     "0 span 0.500 to 0.500\n"
     "1/4 note d' 1/4 volume 0.500\n"},
    // A hairpin without a usable direction starts a span of no change.
    {"#(perform #{ { c'4\\p d'-$(make-music 'CrescendoEvent 'span-direction 'up) e'\\f } #})",
     "0 note c' 1/4 volume 0.500\n"
     "0 span 0.500 to 0.500\n"
     "1/4 note d' 1/4 volume 0.500\n"
     "1/4 span 0.500 to 0.500\n"
     "1/2 note e' 1/4 volume 0.800\n"
     "1/2 span 0.800 to 0.800\n"},
  });
}

TEST (Dynamic_performer, ranges_and_equalizers)
{
  check ({
    // Range 0.2 to 0.8: 0.5 stays, 1.0 gives 0.8, 0 gives 0.2.
    {"#(perform #{ { \\set midiMinimumVolume = #0.2 \\set midiMaximumVolume = #0.8"
     " \\set dynamicAbsoluteVolumeFunction = #(lambda (t) (assoc-ref '((\"p\" . 0.5) (\"ff\" . 1.0) (\"pp\" . 0)) t))"
     " c'4\\p d'\\ff e'\\pp } #})",
     "0 note c' 1/4 volume 0.500\n"
     "0 span 0.500 to 0.500\n"
     "1/4 note d' 1/4 volume 0.800\n"
     "1/4 span 0.800 to 0.800\n"
     "1/2 note e' 1/4 volume 0.200\n"
     "1/2 span 0.200 to 0.200\n"},
    // Only a low end: up to 1.
    {"#(perform #{ { \\set midiMinimumVolume = #0.5 c'4\\p } #})",
     "0 note c' 1/4 volume 0.750\n"
     "0 span 0.750 to 0.750\n"},
    // An equalizer of (0.3 . 0.9): 0.5 gives 0.6.
    {"#(perform #{ { \\set instrumentEqualizer = #(lambda (name) '(0.3 . 0.9)) c'4\\p } #})",
     "0 note c' 1/4 volume 0.600\n"
     "0 span 0.600 to 0.600\n"},
    // A low end not below the high end: every volume is the low end.
    {"#(perform #{ { \\set instrumentEqualizer = #(lambda (name) '(0.9 . 0.3)) c'4\\p d'\\ff } #})",
     "0 note c' 1/4 volume 0.900\n"
     "0 span 0.900 to 0.900\n"
     "1/4 note d' 1/4 volume 0.900\n"
     "1/4 span 0.900 to 0.900\n"},
    // A markup instrument name: the equalizer is asked for "piano".
    {"#(perform #{ { \\set Staff.midiInstrument = #'() \\set Staff.instrumentName = \\markup { Piano }"
     " \\set instrumentEqualizer = #(lambda (name) (and (equal? name \"piano\") '(0.3 . 0.9))) c'4\\p } #})",
     "0 note c' 1/4 volume 0.600\n"
     "0 span 0.600 to 0.600\n"},
    // A volume function answering no number: the default volume.
    {"#(perform #{ { \\set dynamicAbsoluteVolumeFunction = #(lambda (t) 'loud) c'4\\p } #})",
     "0 note c' 1/4 volume 0.709\n"
     "0 span 0.709 to 0.709\n"},
    // One that raises: one located error, the default volume.
    {"#(perform #{ { \\set dynamicAbsoluteVolumeFunction = #(lambda (t) (error \"no volume\")) c'4\\p d'\\f } #})",
     "source:1:90: error: no volume\n"
     "source:1:95: error: no volume\n"
     "0 note c' 1/4 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "1/4 note d' 1/4 volume 0.709\n"
     "1/4 span 0.709 to 0.709\n"
     "level 1\n"},
  });
}

// Skipped steps are the only ones of a score without process_music: they
// give no fault ("no dynamic span to finish" and "no open dynamic span"
// guard what no input reaches).
TEST (Dynamic_performer, skipped_steps)
{
  check ({
    // Steps skipped before the first span: no fault, and the spans are
    // timed as the notes that are played.
    {"#(perform #{ { \\set Score.skipTypesetting = ##t c'4\\p d' \\set Score.skipTypesetting = ##f e'\\< f' g'\\f } #})",
     "0 note e' 1/4 volume 0.709\n"
     "0 span 0.709 to 0.800\n"
     "1/4 note f' 1/4 volume 0.754\n"
     "1/2 note g' 1/4 volume 0.800\n"
     "1/2 span 0.800 to 0.800\n"},
    // Skipped in the middle of a crescendo.
    {"#(perform #{ { c'4\\p\\< \\set Score.skipTypesetting = ##t d' e' \\set Score.skipTypesetting = ##f f' g'\\f } #})",
     "0 note c' 1/4 volume 0.500\n"
     "0 span 0.500 to 0.800\n"
     "1/4 note f' 1/4 volume 0.650\n"
     "1/2 note g' 1/4 volume 0.800\n"
     "1/2 span 0.800 to 0.800\n"},
    // Everything skipped: no span, no fault.
    {"#(perform #{ { \\set Score.skipTypesetting = ##t c'4\\p d' } #})",
     ""},
  });
}

// Only a note acknowledged in a step before the performer's first
// process_music meets no span: the fault, and the note keeps none.
TEST (Dynamic_performer, note_without_span)
{
  check ({
    {"#(perform #{ \\new Voice { $(make-music 'ApplyContext 'procedure"
     " (lambda (c) (vo:message \"rec: has span ~a\" (test-note-without-span c)))) c'4 } #})",
     "programming error: no current dynamic\n"
     "has span #f\n"
     "0 note c' 1/4 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "level 1\n"},
  });
}

// The two guards report and leave the performer as it was: nothing is
// queued, finishing gives back the target, and the score still sounds.
TEST (Dynamic_performer, invariant_guards)
{
  check ({
    {"#(perform #{ \\new Voice { c'4\\p $(make-music 'ApplyContext 'procedure"
     " (lambda (c) (vo:message \"rec: guards ~a\" (test-dynamic-guards c)))) d'4\\f } #})",
     "programming error: no open dynamic span\n"
     "programming error: no dynamic span to finish\n"
     "guards (#f 0.25)\n"
     "0 note c' 1/4 volume 0.500\n"
     "0 span 0.500 to 0.500\n"
     "1/4 note d' 1/4 volume 0.800\n"
     "1/4 span 0.800 to 0.800\n"
     "level 1\n"},
  });
}

TEST (Key_performer, keys)
{
  check ({
    {"#(perform #{ { \\key d \\major c'1 } #})",
     "0 note c' 1 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "0 key 2 major\n"},
    {"#(perform #{ { \\key b \\minor c'1 } #})",
     "0 note c' 1 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "0 key 2 minor\n"},
    // A double-flat third, a missing third: major.
    {"#(perform #{ { \\key c #'((0 . 0) (1 . 0) (2 . -1) (3 . 0) (4 . 0) (5 . 0) (6 . 0)) c'1 } #})",
     "0 note c' 1 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "0 key -2 major\n"},
    {"#(perform #{ { \\key c #'((0 . 0) (1 . 0) (3 . 0)) c'1 } #})",
     "0 note c' 1 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "0 key 0 major\n"},
    // A B-flat instrument: written D major sounds C major.
    {"#(perform #{ { \\set Staff.instrumentTransposition = #(vo:make-pitch -1 6 -1/2) \\key d \\major c'1 } #})",
     "0 note c' 1 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "0 key 0 major\n"},
    // Two key changes in one step: the first.
    {"#(perform #{ \\new Staff << { \\key d \\major c'1 } \\\\ { \\key f \\major a1 } >> #})",
     "0 note c' 1 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "0 note a 1 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "0 key 2 major\n"},
    // Beyond seven: written as the enharmonic key.
    {"#(perform #{ { \\key gis \\major c'1 \\key ces \\major c'1 } #})",
     "0 note c' 1 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "0 key -4 major\n"
     "1 note c' 1 volume 0.709\n"
     "1 key -7 major\n"},
    // No tonic: a warning and no key.
    {"#(perform #{ { \\key c #'() c'1 } #})",
     "source:1:16: warning: key signature not usable for MIDI: ()\n"
     "0 note c' 1 volume 0.709\n"
     "0 span 0.709 to 0.709\n"},
  });
}

TEST (Drum_note_performer, notes)
{
  check ({
    // A type missing from the table makes no note.
    {"#(perform #{ \\drums { \\set DrumStaff.drumPitchTable = #(let ((t (make-hash-table))) (hashq-set! t 'snare (vo:make-pitch -1 1 0)) t) bd4 sn } #})",
     "0 span 0.709 to 0.709\n"
     "1/4 note d 1/4 volume 0.709\n"},
    // A table that is no hash table: no notes, no message.
    {"#(perform #{ \\drums { $(make-music 'ApplyContext 'procedure (lambda (c) (force-set! c 'drumPitchTable '((bassdrum . 1))))) bd4 sn } #})",
     "0 span 0.709 to 0.709\n"},
    // Three notes of one step: announced from the last heard back.
    {"#(perform #{ \\drums { <bd sn hh>4 } #})",
     "0 note fis, 1/4 volume 0.709\n"
     "0 note d, 1/4 volume 0.709\n"
     "0 note c, 1/4 volume 0.709\n"
     "0 span 0.709 to 0.709\n"},
    // An articulation's extra velocity; a tie among the articulations
    // sets the note's tie flag.
    {"#(perform #{ \\drums { bd4-$(make-music 'ArticulationEvent 'articulation-type 'accent 'midi-extra-velocity 20)"
     " $(make-music 'NoteEvent 'drum-type 'snare 'duration (vo:make-duration 2) 'articulations (list (make-music 'TieEvent)))"
     " sn4 } #})",
     "0 note c, 1/4 volume 0.709 extra 20\n"
     "0 span 0.709 to 0.709\n"
     "1/4 note d, 1/4 volume 0.709 tie\n"
     "1/2 note d, 1/4 volume 0.709\n"},
  });
}

TEST (Piano_pedal_performer, pedals)
{
  check ({
    {"#(perform #{ { c'4\\sustainOn d' e'\\sustainOff } #})",
     "0 note c' 1/4 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "0 pedal Sustain press\n"
     "1/4 note d' 1/4 volume 0.709\n"
     "1/2 note e' 1/4 volume 0.709\n"
     "1/2 pedal Sustain release\n"},
    // Release and press in one step: the release first.
    {"#(perform #{ { c'4\\sustainOn d'\\sustainOff\\sustainOn e'\\sustainOff } #})",
     "0 note c' 1/4 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "0 pedal Sustain press\n"
     "1/4 note d' 1/4 volume 0.709\n"
     "1/4 pedal Sustain release\n"
     "1/4 pedal Sustain press\n"
     "1/2 note e' 1/4 volume 0.709\n"
     "1/2 pedal Sustain release\n"},
    // A release without a press: the warning, no item.
    {"#(perform #{ { c'4\\sustainOff } #})",
     "source:1:19: warning: cannot find start of piano pedal: `Sustain'\n"
     "0 note c' 1/4 volume 0.709\n"
     "0 span 0.709 to 0.709\n"},
    // Sostenuto and una corda in one step: sostenuto first.
    {"#(perform #{ { c'4\\unaCorda\\sostenutoOn d'\\treCorde\\sostenutoOff } #})",
     "0 note c' 1/4 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "0 pedal Sostenuto press\n"
     "0 pedal UnaCorda press\n"
     "1/4 note d' 1/4 volume 0.709\n"
     "1/4 pedal Sostenuto release\n"
     "1/4 pedal UnaCorda release\n"},
  });
}

TEST (Lyric_performer, lyrics_slurs_beams)
{
  check ({
    // Markup and empty syllables make no lyric.
    {"#(perform #{ << \\new Voice = \"m\" { c'4 d' e' f' } \\new Lyrics \\lyricsto \"m\" { one \\markup { two } \"\" four } >> #})",
     "0 note c' 1/4 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "0 lyric one\n"
     "1/4 note d' 1/4 volume 0.709\n"
     "1/2 note e' 1/4 volume 0.709\n"
     "3/4 note f' 1/4 volume 0.709\n"
     "3/4 lyric four\n"},
    // Two syllables in one step: the first.
    {"#(perform #{ << \\new Voice = \"m\" { c'4 d' } \\new Lyrics \\lyricsto \"m\" { << { one two } { uno dos } >> } >> #})",
     "0 note c' 1/4 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "0 lyric one\n"
     "1/4 note d' 1/4 volume 0.709\n"
     "1/4 lyric two\n"},
    // A slur ending and one starting on one note keep the melisma.
    {"#(perform #{ << \\new Voice = \"m\" { c'4( d')( e') f' } \\new Lyrics \\lyricsto \"m\" { one two } >> #})",
     "0 note c' 1/4 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "0 lyric one\n"
     "1/4 note d' 1/4 volume 0.709\n"
     "1/2 note e' 1/4 volume 0.709\n"
     "3/4 note f' 1/4 volume 0.709\n"
     "3/4 lyric two\n"},
    // A manual beam under automatic beaming is no melisma; without
    // automatic beaming it is one.
    {"#(perform #{ << \\new Voice = \"m\" { c'8[ d'] e'4 } \\new Lyrics \\lyricsto \"m\" { one two three } >> #})",
     "0 note c' 1/8 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "0 lyric one\n"
     "1/8 note d' 1/8 volume 0.709\n"
     "1/8 lyric two\n"
     "1/4 note e' 1/4 volume 0.709\n"
     "1/4 lyric three\n"},
    {"#(perform #{ << \\new Voice = \"m\" { \\autoBeamOff c'8[ d'] e'4 } \\new Lyrics \\lyricsto \"m\" { one two } >> #})",
     "0 note c' 1/8 volume 0.709\n"
     "0 span 0.709 to 0.709\n"
     "0 lyric one\n"
     "1/8 note d' 1/8 volume 0.709\n"
     "1/4 note e' 1/4 volume 0.709\n"
     "1/4 lyric two\n"},
  });
}

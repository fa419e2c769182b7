#include "apis.hh"
#include "audio-item.hh"
#include "audio-builder.hh"
#include "midi-test.hh"
#include "output-def.hh"
#include "performance.hh"
#include "scale.hh"
#include "scheme-test.hh"
#include "vora-guile.hh"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/stat.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
SCM
eval_body (void *text)
{
  return eval_string (*static_cast<std::string const *> (text));
}

SCM
error_text (void *, SCM key, SCM args)
{
  std::string subr = scm_is_pair (args) && scm_is_string (scm_car (args))
                       ? vo_scm2string (scm_car (args))
                       : "#f";
  return vo_string2scm (vo_symbol2string (key) + " " + subr + ": "
                        + vo_error_message (key, args));
}

// The written value of TEXT, or "KEY SUBR: MESSAGE" for what it throws.
std::string
eval_text (std::string const &text)
{
  SCM result = scm_internal_catch (SCM_BOOL_T, eval_body,
                                   const_cast<std::string *> (&text), error_text,
                                   nullptr);
  return scm_is_string (result) ? vo_scm2string (result) : written (result);
}

class Performance_test : public testing::Test
{
public:
  void SetUp () override
  {
    VoraEx::options_.midi_callback
      = [this] (std::string const &name, Buffer<unsigned char> const &b) {
          files_.push_back ({name, std::string (b.bytes->begin (), b.bytes->end ())});
        };
  }
  void TearDown () override
  {
    VoraEx::options_ = VoraEx::EngraveOptions ();
    collect_garbage ();
  }

  // A new performance bound to NAME, owned by the collector.
  Performance *make (char const *name)
  {
    Performance *p = new Performance;
    scm_c_define (name, p->unprotect_self ());
    return p;
  }

  std::vector<std::pair<std::string, std::string> > files_;
};

std::string const empty_header ("MThd\0\0\0\6\0\1\0\0\1\x80", 14);

TEST_F (Performance_test, start_moment)
{
  Performance *p = make ("perf");
  Audio_builder b (p);
  Audio_staff *s = b.staff ();
  b.place (s, Moment (Rational (1, 2)), new Audio_text (Audio_text::TEXT, "x"));
  b.place (s, Moment (Rational (1, 4)), new Audio_text (Audio_text::TEXT, "y"));
  // Elements not placed in time do not count.
  b.own (new Audio_tempo (60));
  b.own (new Audio_column (Moment ()));
  p->process ();
  EXPECT_EQ (p->start_moment_, Moment (Rational (1, 4)));
  // Times count from the start.
  eval_text ("(vo:performance-write perf \"a.midi\" \"\")");
  ASSERT_EQ (files_.size (), 1u);
  EXPECT_EQ (hex (files_[0].second.substr (22)),
             "00 FF 01 01 79 83 00 FF 01 01 78 00 FF 2F 00");

  // Written from Scheme with nothing placed: from tick 0.
  Performance *q = make ("unplaced");
  Audio_builder c (q);
  s = c.staff ();
  c.place (s, Moment (Rational (1, 4)), new Audio_text (Audio_text::TEXT, "x"));
  EXPECT_TRUE (q->start_moment_.main_part_.is_infinity ());
  eval_text ("(vo:performance-write unplaced \"b.midi\" \"\")");
  ASSERT_EQ (files_.size (), 2u);
  EXPECT_EQ (hex (files_[1].second.substr (22)), "83 00 FF 01 01 78 00 FF 2F 00");

  // With nothing placed the start stays infinite (no MIDI file is made).
  Performance *r = make ("empty");
  r->process ();
  EXPECT_TRUE (r->start_moment_.main_part_.is_infinity ());
}

namespace
{
// Binds "perf" to a performance with a note of a five-step scale made in
// Scheme, which nothing but the note holds once the default scale is
// back; "scale-ref" to a weak vector of the scale.
[[gnu::noinline]] void
define_perf_with_a_note_of_a_dropped_scale ()
{
  Performance *p = new Performance;
  scm_c_define ("perf", p->unprotect_self ());
  SCM const saved = default_global_scale;
  SCM const scale = eval_string ("(vo:make-scale #(0 1 2 7/2 9/2))");
  scm_c_define ("scale-ref", scm_make_weak_vector (scm_from_int (1), scale));
  default_global_scale_scm = scale;
  default_global_scale = scale;
  Audio_builder b (p);
  // The fourth step, three and a half tones above middle C.
  b.note (b.staff (), Moment (), Pitch (0, 3, Rational (0)),
          Moment (Rational (1, 4)));
  default_global_scale_scm = saved;
  default_global_scale = saved;
}

// Out of the caller's frame, which must not keep the scale.
[[gnu::noinline]] bool
scale_alive ()
{
  SCM const ref = scm_variable_ref (scm_c_lookup ("scale-ref"));
  return unsmob<Scale> (scm_c_weak_vector_ref (ref, 0));
}
} // namespace

// A note in a performance keeps the scale of its pitch.
TEST_F (Performance_test, notes_keep_their_scales)
{
  define_perf_with_a_note_of_a_dropped_scale ();
  collect_garbage ();
  EXPECT_TRUE (scale_alive ());
  eval_text ("(vo:performance-write perf \"a.midi\" \"\")");
  ASSERT_EQ (files_.size (), 1u);
  // Key 67, not the 65 of the seven steps.
  std::string const bytes = hex (files_[0].second);
  EXPECT_NE (bytes.find (" 90 43 "), std::string::npos) << bytes;
  eval_text ("(set! perf #f)");
  collect_garbage ();
  EXPECT_FALSE (scale_alive ());
}

namespace
{
// A note that no performance holds yet, as a performer holds it between
// making and announcing it: only native memory points at it.
std::vector<std::unique_ptr<Audio_note> > loose_notes;

[[gnu::noinline]] void
make_loose_note_of_a_dropped_scale ()
{
  SCM const scale = eval_string ("(vo:make-scale #(0 1 2 7/2 9/2))");
  scm_c_define ("scale-ref", scm_make_weak_vector (scm_from_int (1), scale));
  SCM const saved = default_global_scale;
  default_global_scale = scale;
  Pitch const p (0, 3, Rational (0));
  default_global_scale = saved;
  loose_notes.push_back (std::make_unique<Audio_note> (
    p, Moment (Rational (1, 4)), false, Pitch (), 0));
}
} // namespace

TEST_F (Performance_test, loose_notes_keep_their_scales)
{
  make_loose_note_of_a_dropped_scale ();
  collect_garbage ();
  EXPECT_TRUE (scale_alive ());
  ASSERT_TRUE (loose_notes[0]->pitch.get_scale ());
  EXPECT_EQ (loose_notes[0]->pitch.tone_pitch (), Rational (7, 2));
  loose_notes.clear ();
  collect_garbage ();
#ifndef __SANITIZE_ADDRESS__
  // Instrumented frames keep stale copies that the conservative scan sees.
  EXPECT_FALSE (scale_alive ());
#endif
}

TEST_F (Performance_test, files_handed_to_the_host)
{
  Performance *p = make ("perf");
  std::string log;
  {
    Log_capture capture;
    eval_text ("(vo:performance-write perf \"-\" \"\")");
    eval_text ("(vo:performance-write perf \"a\\\\b.midi\" \"\")");
    log = capture.text ();
  }
  ASSERT_EQ (files_.size (), 2u);
  EXPECT_EQ (files_[0], std::make_pair (std::string ("tonda.midi"), empty_header));
  EXPECT_EQ (files_[1].first, "a/b.midi");
  EXPECT_NE (log.find ("MIDI output to `tonda.midi'..."), std::string::npos) << log;
  EXPECT_NE (log.find ("MIDI output to `a/b.midi'..."), std::string::npos) << log;

  // Memory output off: the host still gets the bytes, no file appears.
  char const *const name = "vo-midi-test-no-file.midi";
  eval_text ("(vo:set-option 'memory-output #f)");
  eval_text (std::string ("(vo:performance-write perf \"") + name + "\" \"\")");
  eval_text ("(vo:set-option 'memory-output #t)");
  ASSERT_EQ (files_.size (), 3u);
  EXPECT_EQ (files_[2], std::make_pair (std::string (name), empty_header));
  struct stat st;
  EXPECT_NE (stat (name, &st), 0);
  (void) p;
}

TEST_F (Performance_test, control_track_named_by_the_performance)
{
  Performance *p = make ("perf");
  Audio_builder b (p);
  b.control_track ();
  Audio_staff *s = b.staff ();
  b.place (s, Moment (), new Audio_text (Audio_text::TRACK_NAME, "Viola"));
  eval_text ("(vo:performance-write perf \"a.midi\" \"Sonata\")");
  ASSERT_EQ (files_.size (), 1u);
  std::string const &m = files_[0].second;
  EXPECT_EQ (hex (m.substr (0, 14)), "4D 54 68 64 00 00 00 06 00 01 00 02 01 80");
  EXPECT_NE (m.find (std::string ("\0\xff\x03\x06Sonata\0\xff\x01\x09", 14) + "creator: "),
             std::string::npos);
  EXPECT_EQ (m.find ("control track"), std::string::npos);
  EXPECT_NE (m.find (std::string ("\0\xff\x03\x05Viola", 9)), std::string::npos);
  // A long name takes a two-byte length.
  eval_text ("(vo:performance-write perf \"b.midi\" (make-string 200 #\\n))");
  ASSERT_EQ (files_.size (), 2u);
  EXPECT_NE (files_[1].second.find ("\xff\x03\x81\x48" + std::string (200, 'n')),
             std::string::npos);
}

TEST_F (Performance_test, after_writing)
{
  Performance *p = make ("perf");
  SCM midi = (new Output_def)->unprotect_self ();
  p->midi_ = unsmob<Output_def> (midi);
  p->midi_->set_variable (scm_from_utf8_symbol ("after-writing"),
                          eval_string ("(lambda (perf name)"
                                       "  (set! seen (list (vo:performance-headers perf) name)))"));
  scm_c_define ("seen", SCM_BOOL_F);
  p->push_header (scm_from_utf8_symbol ("first"));
  p->push_header (scm_from_utf8_symbol ("second"));
  EXPECT_EQ (eval_text ("(vo:performance-headers perf)"), "(second first)");
  // The callback runs after after-writing.
  VoraEx::options_.midi_callback
    = [this] (std::string const &name, Buffer<unsigned char> const &b) {
        files_.push_back ({name + " " + eval_text ("seen"), std::string (b.bytes->begin (), b.bytes->end ())});
      };
  eval_text ("(vo:performance-write perf \"a.midi\" \"\")");
  ASSERT_EQ (files_.size (), 1u);
  EXPECT_EQ (files_[0].first, "a.midi ((second first) \"a.midi\")");

  // One that raises: one error, the file is still delivered once.
  p->midi_->set_variable (scm_from_utf8_symbol ("after-writing"),
                          eval_string ("(lambda (perf name) (error \"after\"))"));
  std::string log;
  {
    Log_capture capture;
    eval_text ("(vo:performance-write perf \"b.midi\" \"\")");
    log = capture.text ();
  }
  ASSERT_EQ (files_.size (), 2u);
  EXPECT_TRUE (files_[1].first.starts_with ("b.midi ")) << files_[1].first;
  EXPECT_EQ (files_[1].second, empty_header);
  size_t const error = log.find ("error: after");
  EXPECT_NE (error, std::string::npos) << log;
  EXPECT_EQ (log.find ("error:", error + 1), std::string::npos) << log;
  // Something that is no procedure is not called.
  p->midi_->set_variable (scm_from_utf8_symbol ("after-writing"), scm_from_int (3));
  eval_text ("(vo:performance-write perf \"c.midi\" \"\")");
  EXPECT_EQ (files_.size (), 3u);
  scm_remember_upto_here_1 (midi);
}

// Heap in use, in bytes.
size_t
heap_in_use ()
{
  return mallinfo2 ().uordblks;
}

// A fatal error in midi-program or after-writing leaves the writer's
// frames through their destructors: repeated, nothing accumulates, and no
// file is delivered.
TEST_F (Performance_test, fatal_errors_in_callbacks_free_the_writer)
{
  Performance *p = make ("perf");
  Audio_builder b (p);
  Audio_staff *s = b.staff ();
  int const notes = 3000;
  for (int i = 0; i < notes; i++)
    b.note (s, Moment (Rational (i, 4)), pitch_above_c (i % 7),
            Moment (Rational (1, 4)));
  b.place (s, Moment (Rational (notes, 4)), new Audio_instrument ("violin"));
  p->process ();
  SCM vora = scm_c_resolve_module ("vora");
  SCM const saved = scm_variable_ref (scm_c_module_lookup (vora, "midi-program"));
  std::string const write = "(catch 'vo-fatal (lambda () (vo:performance-write"
                            " perf \"" + std::string (200, 'f')
                            + ".midi\" \"\")) (lambda _ 'fatal))";
  eval_string ("(module-set! (resolve-module '(vora)) 'midi-program"
               " (lambda (name) (throw 'vo-fatal)))");
  EXPECT_EQ (eval_text (write), "fatal");
  size_t const before = heap_in_use ();
  for (int i = 0; i < 30; i++)
    eval_text (write);
  // Each run left the track of 3000 notes behind before.
  EXPECT_LT (heap_in_use (), before + 100000);
  scm_variable_set_x (scm_c_module_lookup (vora, "midi-program"), saved);

  // An empty performance: what was left behind is the file's names.
  Performance *q = make ("quiet");
  SCM midi = (new Output_def)->unprotect_self ();
  q->midi_ = unsmob<Output_def> (midi);
  q->midi_->set_variable (scm_from_utf8_symbol ("after-writing"),
                          eval_string ("(lambda (perf name) (throw 'vo-fatal))"));
  std::string const quiet = "(catch 'vo-fatal (lambda () (vo:performance-write"
                            " quiet \"" + std::string (200, 'f')
                            + ".midi\" \"\")) (lambda _ 'fatal))";
  EXPECT_EQ (eval_text (quiet), "fatal");
  size_t const after = heap_in_use ();
  for (int i = 0; i < 1000; i++)
    eval_text (quiet);
  EXPECT_LT (heap_in_use (), after + 100000);
  EXPECT_TRUE (files_.empty ());
  scm_remember_upto_here_1 (midi);
}

// The header counts tracks in 16 bits: one more is refused, with no file.
TEST_F (Performance_test, track_count_limit)
{
  for (size_t tracks : {65535u, 65536u})
    {
      Performance *p = make ("perf");
      Audio_builder b (p);
      for (size_t i = 0; i < tracks; i++)
        b.staff ();
      files_.clear ();
      std::string const log = logged (
        [] { eval_text ("(vo:performance-write perf \"many.midi\" \"\")"); });
      if (tracks == 65535)
        {
          ASSERT_EQ (files_.size (), 1u);
          EXPECT_EQ (hex (files_[0].second.substr (10, 2)), "FF FF");
          EXPECT_EQ (log.find ("error"), std::string::npos) << log;
        }
      else
        {
          EXPECT_TRUE (files_.empty ());
          size_t const error = log.find ("error: cannot write `many.midi': "
                                         "65536 MIDI tracks, at most 65535");
          EXPECT_NE (error, std::string::npos) << log;
          EXPECT_EQ (log.find ("error", error + 1), std::string::npos) << log;
        }
      eval_text ("(set! perf #f)");
      collect_garbage ();
    }
}

TEST_F (Performance_test, wrong_arguments)
{
  make ("perf");
  scm_c_define ("score", (new Output_def)->unprotect_self ());
  struct
  {
    char const *call;
    char const *error;
  } const cases[] = {
    {"(vo:performance-write 1 \"x\" \"\")", "vo:performance-write: Wrong type argument in position 1"},
    {"(vo:performance-write perf 'x \"\")", "vo:performance-write: Wrong type argument in position 2"},
    {"(vo:performance-write perf \"x\" 3)", "vo:performance-write: Wrong type argument in position 3"},
    {"(vo:performance-headers score)", "vo:performance-headers: Wrong type argument in position 1"},
  };
  for (auto const &c : cases)
    {
      std::string const result = eval_text (c.call);
      EXPECT_TRUE (result.starts_with (std::string ("wrong-type-arg ") + c.error)) << result;
    }
  EXPECT_TRUE (files_.empty ());
  EXPECT_EQ (eval_text ("(vo:performance-headers perf)"), "()");
  // Safe mode may read headers; writing hands a file to the host.
  EXPECT_EQ (eval_text ("(map (lambda (name) (and (memq name vorantel-safe-bindings) #t))"
                        " '(vo:performance-headers vo:performance-write))"),
             "(#t #f)");
}
} // namespace

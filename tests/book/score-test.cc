/*
 * Checks how a score accepts music and output definitions and turns them into performances and
 * paper scores. Rendering starts one run for each definition, and the base fixture records the
 * music and definition of every run in `runs_'. Layouts are scaled into copies before their run,
 * while MIDI definitions are used as they are. The fixture therefore wraps scale-layout in (vora)
 * to log the factors, and most tests compare this log, the recorded runs and the classes of the
 * results.
 */
#include "book-test.hh"

#include "music-output.hh"
#include "music.hh"
#include "output-def.hh"
#include "paper-score.hh"
#include "performance.hh"
#include "score.hh"
#include "vora-guile.hh"
#include "warn.hh"

namespace
{
class Score_test : public Book_test
{
protected:
  void SetUp () override
  {
    Book_test::SetUp ();
    layout_ = make_def ("layout");
    set (layout_, "is-layout", SCM_BOOL_T);
    // Runs get a copy of the layout, not the layout itself, so the copy is recognized by this
    // name.
    set (layout_, "name", vo_symbol2scm ("layout"));
    midi_ = make_def ("midi");
    set (midi_, "is-midi", SCM_BOOL_T);
    default_layout_ = make_def ("default-layout");
    set (default_layout_, "is-layout", SCM_BOOL_T);
    eval_text ("(define music (vo:make-music '()))");
    // The pointer stays valid because `score' is bound to the object, and Scheme code in the tests
    // uses that binding.
    score_ = new Score;
    score_->set_music (eval_string ("music"));
    define ("score", score_->unprotect_self ());
    // Scale factors that scale-layout was called with, newest first.
    eval_text ("(define scales '())");
    // The original has to be saved before it is replaced: the wrapper calls it by this name, and
    // TearDown puts it back.
    eval_text ("(define plain-scale-layout scale-layout)");
    eval_text ("(module-set! (resolve-module '(vora)) 'scale-layout"
               " (lambda (d s) (set! scales (cons s scales))"
               " (plain-scale-layout d s)))");
  }
  void TearDown () override
  {
    eval_text ("(module-set! (resolve-module '(vora)) 'scale-layout"
               " plain-scale-layout)");
    Book_test::TearDown ();
  }

  SCM eval_string (char const *text) { return scm_c_eval_string (text); }

  Output_def *layout_, *midi_, *default_layout_;
  Score *score_;
};

// Gives the class names in the order of the outputs, so one comparison checks both their number
// and their kinds.
std::vector<std::string>
classes (SCM outputs)
{
  std::vector<std::string> names;
  for (SCM s = outputs; scm_is_pair (s); s = scm_cdr (s))
    names.push_back (unsmob<Music_output> (scm_car (s))->class_name ());
  return names;
}

using Names = std::vector<std::string>;

TEST_F (Score_test, default_layout_without_definitions)
{
  // With no definitions of its own the score falls back on the default layout. The run still sees
  // a scaled copy, without a parent and with factor 1.0 because no paper is given.
  SCM outputs = score_->book_rendering (nullptr, default_layout_);
  EXPECT_EQ (classes (outputs), Names {"Paper_score"});
  ASSERT_EQ (runs_.size (), 1u);
  EXPECT_NE (runs_[0].def, default_layout_);
  EXPECT_EQ (runs_[0].def->parent_, nullptr);
  EXPECT_TRUE (scm_is_eq (runs_[0].music, eval_string ("music")));
  EXPECT_EQ (eval_text ("scales"), "(1.0)");
}

TEST_F (Score_test, definitions_run_in_order_each_time)
{
  score_->add_output_def (layout_);
  score_->add_output_def (midi_);
  score_->add_output_def (layout_);
  EXPECT_EQ (classes (score_->book_rendering (nullptr, default_layout_)),
             (Names {"Paper_score", "Performance", "Paper_score"}));
  ASSERT_EQ (runs_.size (), 3u);
  EXPECT_EQ (runs_[1].def, midi_);
  // Adding the same layout twice makes two runs, each with its own copy, while the MIDI definition
  // is passed on unchanged.
  EXPECT_NE (runs_[0].def, runs_[2].def);
  // Nothing is cached: a second rendering runs anew.
  score_->book_rendering (nullptr, default_layout_);
  EXPECT_EQ (runs_.size (), 6u);
}

TEST_F (Score_test, paper_scales_layouts_only)
{
  Output_def *paper = make_def ("paper");
  set (paper, "is-paper", SCM_BOOL_T);
  set (paper, "output-scale", scm_from_double (2.0));
  Output_def *own = make_def ("own");
  // With a parent of its own, the MIDI definition shows whether rendering on a paper changes it.
  midi_->parent_ = own;
  score_->add_output_def (layout_);
  score_->add_output_def (midi_);
  score_->book_rendering (paper, default_layout_);
  ASSERT_EQ (runs_.size (), 2u);
  // Only the layout is scaled, by the paper's output-scale, and its copy becomes a child of the
  // paper. The original layout and the parent of the MIDI definition stay untouched.
  EXPECT_EQ (eval_text ("scales"), "(2.0)");
  EXPECT_EQ (runs_[0].def->parent_, paper);
  EXPECT_EQ (eval_text ("(vo:output-def-lookup layout 'name)"), "layout");
  EXPECT_TRUE (scm_is_eq (runs_[0].def->c_variable ("name"), vo_symbol2scm ("layout")));
  EXPECT_EQ (runs_[1].def, midi_);
  EXPECT_EQ (midi_->parent_, own);

  // Without is-paper #t the scale is 1.
  set (paper, "is-paper", scm_from_int (1));
  score_->book_rendering (paper, default_layout_);
  EXPECT_EQ (eval_text ("(car scales)"), "1.0");
}

TEST_F (Score_test, paper_without_output_scale_fails_before_any_run)
{
  Output_def *paper = make_def ("paper");
  set (paper, "is-paper", SCM_BOOL_T);
  define ("paper", paper->self_cell ());
  EXPECT_EQ (eval_text ("(vo:output-def-lookup paper 'output-scale)"), "()");
  // The body becomes a plain function pointer and can capture nothing, so it fetches the score and
  // the paper by name. The missing output-scale reads as (), which is no number, and the error
  // reaches the caller instead of being logged as a failed run.
  SCM thrown = scm_internal_catch (
    SCM_BOOL_T,
    [] (void *) {
      unsmob<Score> (scm_c_eval_string ("score"))
        ->book_rendering (unsmob<Output_def> (scm_c_eval_string ("paper")),
                          nullptr);
      return SCM_BOOL_F;
    },
    nullptr, [] (void *, SCM key, SCM) { return key; }, nullptr);
  EXPECT_EQ (vo_scm_write_string (thrown), "wrong-type-arg");
  EXPECT_TRUE (runs_.empty ());
}

TEST_F (Score_test, a_failing_run_reports_once_and_the_rest_go_on)
{
  score_->add_output_def (layout_);
  score_->add_output_def (midi_);
  // Only layouts are scaled, so this makes the layout run fail and leaves the MIDI run alone.
  // TearDown restores the real procedure.
  eval_text ("(module-set! (resolve-module '(vora)) 'scale-layout"
             " (lambda (d s) (error \"no scaling today\")))");
  int const errors = error_count ();
  std::string log;
  SCM outputs;
  {
    Log_capture capture;
    outputs = score_->book_rendering (nullptr, default_layout_);
    log = capture.text ();
  }
  EXPECT_EQ (classes (outputs), Names {"Performance"});
  EXPECT_EQ (log, "error: no scaling today\n");
  EXPECT_EQ (error_count (), errors + 1);

  // The fatal key passes through.
  eval_text ("(module-set! (resolve-module '(vora)) 'scale-layout"
             " (lambda (d s) (throw 'vo-fatal)))");
  SCM thrown = scm_internal_catch (
    SCM_BOOL_T,
    [] (void *score) {
      static_cast<Score *> (score)->book_rendering (nullptr, nullptr);
      return SCM_BOOL_F;
    },
    score_, [] (void *, SCM key, SCM) { return key; }, nullptr);
  EXPECT_EQ (vo_scm_write_string (thrown), "vo-fatal");
  // Only the MIDI run of the first rendering.
  EXPECT_EQ (runs_.size (), 1u);
}

TEST_F (Score_test, music_is_accepted_once)
{
  std::string log;
  EXPECT_EQ (eval_text ("(let ((s (vo:make-score music)))"
                        "  (vo:score-error? s))",
                        &log),
             "#f");
  EXPECT_EQ (log, "");

  SCM second = scm_c_eval_string ("(vo:make-music '())");
  {
    Log_capture capture;
    // The second music is reported with two messages but still replaces the first.
    score_->set_music (second);
    log = capture.text ();
  }
  EXPECT_EQ (log, "error: already have music in score\n"
                  "error: this is the previous music\n");
  EXPECT_TRUE (scm_is_eq (score_->get_music (), second));
}

// Music whose own error-found property is set is not stored. The score is marked as faulty
// instead, and rendering or embedding it then gives an empty list without a run.
TEST_F (Score_test, music_with_errors_is_refused)
{
  eval_text ("(define bad (vo:make-music '()))");
  eval_text ("(vo:prob-set-property! bad 'error-found #t)");
  std::string log;
  EXPECT_EQ (eval_text ("(define flagged (vo:make-score bad))", &log),
             "#<unspecified>");
  EXPECT_EQ (log, "error: errors found, ignoring music expression\n");
  EXPECT_EQ (eval_text ("(list (vo:score-music flagged) (vo:score-error? flagged))"),
             "(() #t)");
  Score *flagged = unsmob<Score> (scm_c_eval_string ("flagged"));
  flagged->add_output_def (layout_);
  EXPECT_TRUE (scm_is_null (flagged->book_rendering (nullptr, default_layout_)));
  EXPECT_EQ (eval_text ("(vo:score-embedded-format flagged layout)"), "()");
  EXPECT_TRUE (runs_.empty ());

  // A nested error does not count.
  eval_text ("(define outer (vo:make-music (list (cons 'element bad))))");
  EXPECT_EQ (eval_text ("(vo:score-error? (vo:make-score outer))", &log), "#f");
  EXPECT_EQ (log, "");
}

// A score that never got music differs from one that refused it: nothing is logged, and the result
// is just empty.
TEST_F (Score_test, missing_music_runs_nothing_silently)
{
  Score *empty = new Score;
  define ("empty", empty->unprotect_self ());
  empty->add_output_def (layout_);
  std::string log;
  {
    Log_capture capture;
    EXPECT_TRUE (scm_is_null (empty->book_rendering (nullptr, default_layout_)));
    log = capture.text ();
  }
  EXPECT_EQ (log, "");
  EXPECT_TRUE (runs_.empty ());
}

TEST_F (Score_test, embedded_format)
{
  Output_def *given = make_def ("given");
  set (given, "output-scale", scm_from_double (1.5));
  Output_def *second = make_def ("second");
  set (second, "is-layout", SCM_BOOL_T);
  set (second, "name", vo_symbol2scm ("second"));

  score_->add_output_def (midi_);
  // MIDI cannot be embedded, so a score with no layout gives #f rather than falling back on the
  // given definition.
  EXPECT_EQ (eval_text ("(vo:score-embedded-format score given)"), "#f");
  EXPECT_TRUE (runs_.empty ());

  score_->add_output_def (layout_);
  score_->add_output_def (second);
  // The first layout is taken and the second ignored, so there is a single run. Its copy has the
  // given definition as parent and is scaled by that definition's output-scale of 1.5.
  EXPECT_EQ (eval_text ("(vo:score-embedded-format score given)"),
             "#<Paper_score>");
  ASSERT_EQ (runs_.size (), 1u);
  EXPECT_TRUE (scm_is_eq (runs_[0].def->c_variable ("name"), vo_symbol2scm ("layout")));
  EXPECT_NE (runs_[0].def, layout_);
  EXPECT_EQ (runs_[0].def->parent_, given);
  EXPECT_EQ (eval_text ("scales"), "(1.5)");

  // With this flag set the layout is still copied and given the new parent, but it is not scaled
  // again: `scales' keeps its single entry.
  set (layout_, "cloned", SCM_BOOL_T);
  eval_text ("(vo:score-embedded-format score given)");
  ASSERT_EQ (runs_.size (), 2u);
  EXPECT_NE (runs_[1].def, layout_);
  EXPECT_EQ (runs_[1].def->parent_, given);
  EXPECT_EQ (eval_text ("scales"), "(1.5)");
}

TEST_F (Score_test, header_definitions_and_copy)
{
  score_->add_output_def (layout_);
  EXPECT_EQ (eval_text ("(vo:score-header score)"), "()");
  // The accessor returns a fresh list each time, so overwriting its first element leaves the
  // score's own definitions as they were.
  EXPECT_EQ (eval_text ("(let ((a (vo:score-output-defs score)))"
                        "  (set-car! a 1)"
                        "  (list (eq? a (vo:score-output-defs score))"
                        "        (eq? (car (vo:score-output-defs score)) layout)))"),
             "(#f #t)");
  EXPECT_EQ (eval_text ("(let ((h (make-module)))"
                        "  (vo:score-set-header! score h)"
                        "  (eq? h (vo:score-header score)))"),
             "#t");

  Score *fresh = new Score;
  fresh->add_output_def (layout_);
  fresh->set_music (scm_c_eval_string ("music"));
  define ("fresh", fresh->unprotect_self ());
  // The clone is deep: music and definitions are copied, and the copied definition has no parent.
  // The source had no header, and the copy gets an empty module for one.
  Score *copy = fresh->clone ();
  define ("copy", copy->unprotect_self ());
  EXPECT_EQ (eval_text ("(let ((h (vo:score-header copy)))"
                        "  (and (module? h) (module-map (lambda (k v) k) h)))"),
             "()");
  EXPECT_EQ (eval_text ("(let ((m (vo:score-music copy)))"
                        "  (list (eq? m music) (vo:music? m)))"),
             "(#f #t)");
  ASSERT_EQ (copy->output_defs ().size (), 1u);
  EXPECT_NE (copy->output_defs ()[0], layout_);
  EXPECT_EQ (copy->output_defs ()[0]->parent_, nullptr);
  EXPECT_EQ (eval_text ("(vo:score? copy)"), "#t");
  EXPECT_EQ (eval_text ("(object->string copy)"), "\"#<Score>\"");
}

TEST_F (Score_test, default_run_checks_its_arguments)
{
  // set_score_run returns the function it replaces. Passing null puts the default in place and
  // yields the recording one; passing that back restores it and yields the default, which is then
  // called directly.
  Score_run recording = set_score_run (nullptr);
  Score_run check = set_score_run (recording);
  define ("layout-cell", layout_->self_cell ());
  struct
  {
    SCM music, def;
    char const *expected;
  } const cases[] = {
    {SCM_EOL, layout_->self_cell (),
     "(wrong-type-arg \"vo:run-translator\" \"Wrong type argument in position ~A"
     " (expecting ~A): ~S\" (1 \"Prob\" ()) (()))"},
    {scm_c_eval_string ("music"), SCM_EOL,
     "(wrong-type-arg \"vo:run-translator\" \"Wrong type argument in position ~A"
     " (expecting ~A): ~S\" (2 \"Output_def\" ()) (()))"},
    {scm_c_eval_string ("music"), layout_->self_cell (), "#f"},
  };
  for (auto const &c : cases)
    {
      // The function pointer travels in the array only because the body can capture nothing. It is
      // no Scheme value and is cast back before use.
      SCM args[] = {c.music, c.def, reinterpret_cast<SCM> (check)};
      SCM result = scm_internal_catch (
        SCM_BOOL_T,
        [] (void *p) {
          SCM *a = static_cast<SCM *> (p);
          return reinterpret_cast<Score_run> (a[2]) (a[0], a[1]);
        },
        args, [] (void *, SCM key, SCM a) { return scm_cons (key, a); },
        nullptr);
      EXPECT_EQ (vo_scm_write_string (result), c.expected);
    }
}
} // namespace

// Candidates, curves, scorers and the search of slurs over fixture
// columns, and the control-points callback that drives them.
#include "slurs-fixture.hh"

#include "music-test.hh"

#include <regex>

TEST (Slur_configuration, scorers)
{
  check_slurs ({
    // Level heads, the ends at their base attachments, nothing between
    // them: nothing charged, an empty card.
    {"(slur-score (aslur (list (ncol 30 0 -4 1) (ncol 32 6 -4 1)))"
     " '(0.59 . -3) '(6.59 . -3))",
     "(0.0 \"\")"},
    // Level heads but a sloped slur: the non-horizontal penalty, named
    // on the card with two decimals.
    {"(slur-score (aslur (list (ncol 33 0 -4 1) (ncol 34 6 -4 1))"
     " '(details . ((non-horizontal-penalty . 1.5)))) '(0.5 . -3) '(6.5 . -3.5))",
     "(1.5 \"slope=1.50\")"},
    // Against the melody: the same-slope penalty.
    {"(car (slur-score (aslur (list (ncol 35 0 -4 1) (ncol 36 6 -2 1))"
     " '(details . ((same-slope-penalty . 2)))) '(0.5 . -3) '(6.5 . -3.5)))",
     "2.0"},
    // The excess slope counts twice: rising 3 over 2 with max-slope 1.
    {"(car (slur-score (aslur (list (ncol 37 0 -4 1) (ncol 38 2 2 1))"
     " '(details . ((max-slope . 1) (max-slope-factor . 1)))) '(0 . -3) '(2 . 0)))",
     "1.0"},
    // An inner head beyond the curve: the head penalty.
    {"(cadr (slur-score (aslur (list (ncol 39 0 -4 1) (ncol 40 3 -9 1)"
     " (ncol 41 6 -4 1)) '(details . ((head-encompass-penalty . 7))))"
     " '(0.5 . -3) '(6.5 . -3)))",
     "\"encompass=7.00\""},
    // A demerit below zero is refused.
    {"(slur-score (aslur (list (ncol 44 0 -4 1) (ncol 45 2 2 1))"
     " '(details . ((max-slope . 1) (max-slope-factor . -1)))) '(0 . -3) '(2 . 0))",
     "(0.0 \"\")",
     "programming error: Negative demerits found for slur.  Ignoring\n"
     "continuing, cross fingers\n"},
    // A height limit that leaves the indent no room.
    {"(car (slur-score (aslur (list (ncol 46 0 -4 1) (ncol 47 6 -4 1))"
     " '(height-limit . -0.9)) '(0 . -3) '(6 . -3)))",
     "0.0",
     "programming error: slur indent too small\n"
     "continuing, cross fingers\n"},
    // An end near an end of an enclosed tie pays once.
    {"(let ((s (aslur (list (ncol 48 0 -4 1) (ncol 49 6 -4 1))"
     " '(details . ((slur-tie-extrema-min-distance . 0.5)"
     " (slur-tie-extrema-min-distance-penalty . 2)))))"
     "      (t (on five (in root (spanner 'Tie '((direction . -1) (control-points . ((0.5 . -3) (1 . -3.5)"
     " (2.5 . -3.5) (3 . -3)))))))))"
     " (slur-add-extra! s t) (slur-score s '(0.59 . -3) '(6.59 . -3)))",
     "(2.0 \"extra=2.00\")"},
    // An extra object of no known avoidance costs nothing, with a
    // message.
    {"(let ((s (aslur (list (ncol 42 0 -4 1) (ncol 43 6 -4 1))"
     " '(details . ((extra-object-collision-penalty . 5)))))"
     "      (x (on five (in root (item 'TestObject '((X-extent . (2 . 3))"
     " (Y-extent . (-4 . -3))))))))"
     " (slur-add-extra! s x) (slur-score s '(0.5 . -3) '(6.5 . -3)))",
     "(0.0 \"\")",
     "programming error: unknown avoidance type\n"
     "continuing, cross fingers\n"},
  });
}

TEST (Slur_score_state, candidates)
{
  check_slurs ({
    // Both ends at the base height, each range two steps past it: left
    // heights outer, right heights inner, from the base outward.
    {"(map car (slur-configs (aslur (list (ncol 50 0 -4 1) (ncol 51 6 -4 1))"
     " '(details . ((region-size . 1))))))",
     "(0 1 2 3 4 5 6 7 8)"},
    {"(map (lambda (c) (cdadr c)) (slur-configs (aslur (list (ncol 52 0 -4 1)"
     " (ncol 53 6 -4 1)) '(details . ((region-size . 1))))))",
     "(-3.0 -3.0 -3.0 -3.5 -3.5 -3.5 -4.0 -4.0 -4.0)"},
  });
}

TEST (Slur, control_points)
{
  check_slurs ({
    // A left end cut by a line break, its range reaching back past its
    // base: no candidate.
    {"(let* ((c (ncol 79 6 -4 1))"
     "       (s (aslur (list c) '(details . ((region-size . -2))))))"
     " (vo:spanner-set-bound! s -1 (in root (column 59)))"
     " (vo:spanner-set-bound! s 1 c)"
     " (vo:slur::calc-control-points s))",
     "()", "warning: no viable slur configuration found\n"},
    // A chosen curve: four points, from the left to the right base.
    {"(length (vo:slur::calc-control-points (aslur (list (ncol 60 0 -4 1)"
     " (ncol 61 3 -3 1) (ncol 62 6 -2 1)))))",
     "4"},
    // Forced heights far from every candidate: the nearest is used.
    {"(length (vo:slur::calc-control-points (aslur (list (ncol 63 0 -4 1)"
     " (ncol 64 6 -2 1)) '(positions . (1e7 . 1e7)))))",
     "4", "programming error: cannot find quant\ncontinuing, cross fingers\n"},
    {"(length (vo:slur::calc-control-points (aslur (list (ncol 65 0 -4 1)"
     " (ncol 66 6 -2 1)) '(positions . (+inf.0 . 0)))))",
     "4", "programming error: cannot find quant\ncontinuing, cross fingers\n"},
    // No column: killed, no points.
    {"(vo:slur::calc-control-points (aslur '()))", "()"},
    // Two identical slurs cost the same number of scorer steps.
    {"(let* ((a (score-count))"
     "       (p (vo:slur::calc-control-points (aslur (list (ncol 70 0 -4 1)"
     " (ncol 71 3 -3 1) (ncol 72 6 -2 1)))))"
     "       (b (score-count))"
     "       (q (vo:slur::calc-control-points (aslur (list (ncol 73 0 -4 1)"
     " (ncol 74 3 -3 1) (ncol 75 6 -2 1)))))"
     "       (c (score-count)))"
     " (list (exact? c) (> (- b a) 0) (= (- b a) (- c b))))",
     "(#t #t #t)"},
  });
}

TEST (Slur, debug_card)
{
  check_slurs ({});
  // Forced heights show the winner's card: demerits, total and index;
  // the layout's debug switch does the same for the chosen curve.
  struct Case
  {
    char const *props;
    char const *debug;
  };
  for (Case const &c : {Case {" '(inspect-quants . (-3 . -2))", "#f"},
                        Case {"", "#t"}})
    {
      std::string const card = eval_text (
        std::string ("(let ((s (aslur (list (ncol 76 0 -4 1) (ncol 77 3 -3 1)"
                     " (ncol 78 6 -2 1))")
        + c.props + ")))"
        + " (vo:output-def-set-variable! (vo:grob-layout s)"
          " 'debug-slur-scoring " + c.debug + ")"
        + " (vo:slur::calc-control-points s)"
          " (vo:output-def-set-variable! (vo:grob-layout s)"
          " 'debug-slur-scoring #f)"
          " (vo:grob-property s 'annotation))");
      EXPECT_TRUE (std::regex_match (
        card, std::regex ("^\"(([a-zA-Z ]+=[0-9]+\\.[0-9]{2})(, [a-zA-Z ]+"
                          "=[0-9]+\\.[0-9]{2})*)? TOTAL=[0-9]+\\.[0-9]{2}"
                          " idx=[0-9]+\"$")))
        << card;
    }
}

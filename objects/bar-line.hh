#ifndef BAR_LINE_HH
#define BAR_LINE_HH

class Grob;

// Bar lines are drawn by the data files; this finds one that draws.
class Bar_line
{
public:
  static bool non_empty_barline (Grob *me);
};

#endif // BAR_LINE_HH

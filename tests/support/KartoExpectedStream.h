#pragma once
// What a first-generation Karto cutter receives for the fixture page of the Karto tests
// (a one-inch square one inch in, a right triangle beside it, drawn with a pen at speed
// 68 and force 111, cut offset (100, 50), head reported at (600, 450)). Written out by
// hand, command by command; the tests compare the driver's bytes against it.

// The status query and the head position read before a job.
inline constexpr const char* kKartoStatusAndPosition = "!MS;!GBX;!GBY;";
// Set-up, each path as its own page with the cut speed after the first pen-down, the
// park; every coordinate carries the cut offset (100, 50). The cut road starts the
// square at its top right corner and the triangle where it was drawn.
inline constexpr const char* kKartoPageStream =
    "!SBP600,450;!ASP68,111;!POF;"     // head to itself, job speed and force, blade
    "IN;SP1;!ASP150,111;"              // the square, first segment at speed 150
    "PU2132,1066;PD2132,2082;ASP68,111;PD1116,2082;PD1116,1066;PD2132,1066;PG;"
    "IN;SP1;!ASP150,111;"              // the triangle
    "PU3148,1066;PD4164,1066;ASP68,111;PD3148,2082;PD3148,1066;PG;"
    "IN;SP1;!ASP80,55;PU100,50;PG;";   // park at the origin

# Sourced by the build scripts: lets the compiler cache serve any clone of the
# tree (paths below the clone are hashed relative to it) and precompiled headers.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
# A miss then costs the compile alone: without depend mode each one ran the
# preprocessor over the source first (half a second a batch, over a minute of a cold
# two-core build).
export CCACHE_DEPEND="${CCACHE_DEPEND:-1}"

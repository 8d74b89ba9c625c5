function t60 = designed_t60(net, f)
%DESIGNED_T60  Reverberation time a design_fdn network is built for.
%   t60 = designed_t60(net, f) gives, for each frequency in f (Hz), the
%   time in seconds in which a line loses 60 dB, averaged over the lines.
%   Line j loses 20 log10 |H_j| dB every m(j) samples, where H_j is its
%   absorption filter's response at f; at 0 Hz and fs/2 every line meets
%   the design's t60_dc and t60_nyquist exactly, in between nearly so.
z = exp(-2i * pi * f(:)' / net.fs);          % e^{-jw}, one per frequency
gain_db = 20 * log10(abs(net.b ./ (net.a(:, 1) + net.a(:, 2) * z)));
t60 = mean(-60 * (net.m' * ones(size(z))) ./ (gain_db * net.fs), 1);
t60 = reshape(t60, size(f));
end

%!test
%! ## Two lines of 0.1 and 0.2 s at fs = 1000. The first has a lowpass
%! ## losing 20 dB a pass at 0 Hz and 40 dB at fs/2 (b / (1 + a1) = 0.1,
%! ## b / (1 - a1) = 0.01): 0.3 s and 0.15 s. The second loses 20 dB a
%! ## pass at every frequency: 0.6 s. The design's time is their mean.
%! net = struct ("fs", 1000, "m", [100 200], "b", [0.2 / 11; 0.1], ...
%!               "a", [1 -9 / 11; 1 0]);
%! assert (designed_t60 (net, [0 500]), [0.45 0.375], 1e-12);
%! ## Between the ends the lowpass lies between them.
%! mid = designed_t60 (net, 250);
%! assert (mid < 0.45 && mid > 0.375);

%!test
%! ## The result has the shape of f.
%! net = struct ("fs", 1000, "m", 100, "b", 0.1, "a", [1 0]);
%! assert (designed_t60 (net, zeros (2, 3)), 0.3 * ones (2, 3), 1e-12);
%! assert (designed_t60 (net, [0; 100; 500]), 0.3 * ones (3, 1), 1e-12);

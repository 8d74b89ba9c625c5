function varargout = quorvane(varargin)
%QUORVANE  Run a feedback delay network reverberator over a signal.
%   [Y, ysum] = quorvane(x, m, b, a, A)
%   [Y, ysum] = quorvane(x, m, b, a, A, extra1, extra2)
%
%   Runs the sample loop of an L-line feedback delay network in compiled
%   code. Each line delays its input by m(j) samples and passes it through
%   an absorption filter of its own; the filter outputs are mixed through
%   the feedback matrix A and added back into the lines' inputs.
%
%   Arguments (all real double matrices):
%     x     N x L  input signal, column j feeds line j. An imaginary part
%                  is ignored.
%     m     1 x L or L x 1  delays in samples, truncated toward zero (2.9
%                  acts as 2). L, the number of lines, is m's row count,
%                  or its column count when m has one row: of an L x C
%                  matrix only the first column is read, so an m of size
%                  2 x 16 makes 2 lines, not the 16 of length(m).
%     b     L x Nb numerator coefficients; row j is line j's filter.
%     a     L x Na denominator coefficients, Na >= 1; a(j,1) is line j's
%                  divisor, a(j,2:end) its recursive terms.
%     A     L x L  feedback matrix: A(j,k) is the gain from line k's filter
%                  output into line j's input.
%     extra1, extra2  accepted and never read.
%
%   Outputs:
%     Y     N x L  what leaves each line's absorption filter.
%     ysum  N x 1  the sum of Y's columns, added in increasing column
%                  order. Formed only when two outputs are asked for.
%
%   For each sample n = 1, ..., N every line j first filters its own
%   delayed input,
%     Y(n,j) = (sum_{k=1..Nb} b(j,k) s(n-m(j)-k+1, j) - sum_{k=2..Na} a(j,k) Y(n-k+1, j)) / a(j,1)
%   where s(n,j), what enters line j at sample n, is x(n,j) plus the
%   feedback sum_{k=1..L} A(j,k) Y(n,k); s and Y are 0 before sample 1
%   (m(j) is the delay after truncation). The feedback is added only once
%   every line's Y(n,:) is formed, so a line with delay 0 reads sample n's
%   input before sample n's feedback arrives.
%
%   Every call starts from silence and the outputs are exactly as long as
%   x: pad x with zeros to hear the tail. Results are the same bit for bit
%   on every platform: each sum starts at +0 and adds its terms in
%   increasing index, each operation is rounded on its own, and zero
%   coefficients, infinities and NaN are not treated specially.
%
%   Errors, checked in this order (Octave puts "quorvane: " in front).
%   "length(m)" in these messages stands for L, the number of lines as
%   counted under m above: for a matrix m, its row count.
%     Too many inputs arguments.            more than 7 arguments
%     At least 5 inputs required.           fewer than 5 arguments
%     Too many output arguments.            more than 2 outputs
%     Input parameter no. 2 must be real.   m is complex
%     Input signal must have length(m) channels.
%                                           x does not have L columns
%     Absorption filter coefficient matrices must have length(m) rows.
%                                           b or a does not have L rows
%     Absorption filter coefficient matrices must be real.
%                                           b or a is complex
%     Feedbackmatrix must be of size length(m) x length(m).
%                                           A is not L x L
%     Feedbackmatrix must be real.          A is complex
%   Inputs the loop cannot run are refused with:
%     Input parameter no. K must be a full double matrix.
%                                           argument K is single, integer,
%                                           logical, char, cell, sparse ...
%     Input parameter no. 2 has rows but no columns.
%     Delays must be finite, at least 0 and below 2^31 samples.
%     Absorption filter denominator must have at least one column.
%     Input dimensions must be below 2^31.
%     Signal length, filter lengths and delays are too large.
%
%   quorvane_selftest, beside this file in the MATLAB download, checks the
%   module this host loads against worked examples, bit for bit.
%
%   Compiled files, one per platform; each host picks its own:
%     quorvane.mexa64     MATLAB on Linux x86-64
%     quorvane.mexw64     MATLAB on Windows x86-64
%     quorvane.mexw32     MATLAB on Windows x86 (32-bit)
%     quorvane.mexmaci64  MATLAB on macOS x86-64 (Intel), 10.9 or later
%     quorvane.mexmaci    MATLAB on macOS i386 (32-bit, Intel), 10.6 or later
%     quorvane.mexmaca64  MATLAB on macOS arm64 (Apple Silicon), 11.0 or later
%     quorvane.oct        GNU Octave: pkg install of the quorvane package
%                         compiles it on the user's machine
%   Where none matches, calling quorvane stops with the error
%   quorvane:noModule; build_quorvane, beside this file in the MATLAB
%   download, compiles one from the sources that come with it.
%
%   Example: two lines, one-pole absorption, a rotation as feedback.
%     fs = 48000;
%     m  = [1499 2003];                        % delays in samples
%     g  = 10.^(-3 * m' / (fs * 1.5));         % -60 dB after 1.5 s
%     b  = g * 0.7;  a = [ones(2,1), -0.3 * ones(2,1)];  % lowpass, gain g at DC
%     A  = [cos(1) -sin(1); sin(1) cos(1)];    % orthogonal: lossless mixing
%     x  = zeros(2 * fs, 2);  x(1,:) = 1;      % impulse into both lines
%     [Y, h] = quorvane(x, m, b, a, A);        % h: impulse response
%     plot((0:numel(h)-1) / fs, h)
%
%   See also quorvane_stream, quorvane_selftest, design_fdn, render_many.

% Both hosts take a compiled quorvane over this file when it lies in the
% same folder, so what follows runs only where no module was built for
% this platform (or it was left out of the folder): it says which file the
% host looked for and how to make one, rather than failing on an empty
% function.
here = fileparts(mfilename('fullpath'));
shipped = {'mexa64', 'Linux x86-64'; 'mexw64', 'Windows x86-64'; ...
           'mexw32', 'Windows x86'; 'mexmaci64', 'macOS Intel'; ...
           'mexmaci', 'macOS i386'; 'mexmaca64', 'macOS Apple Silicon'}';
text = [sprintf(['No compiled quorvane module matches this platform: mexext is ' ...
                 '''%s'', so the host looked for quorvane.%s beside this file. ' ...
                 'The download has modules for '], mexext, mexext), ...
        sprintf('%s (quorvane.%s), ', shipped{[2 1], 1:end - 1}), ...
        sprintf('and %s (quorvane.%s).\n', shipped{[2 1], end}), ...
        sprintf(['To compile quorvane.%s from the sources that come with it, set ' ...
                 'up mex with a C++17 compiler (GCC or Clang; in MATLAB: mex -setup ' ...
                 'C++) and run build_quorvane, which lies beside this file in %s.'], ...
                mexext, here)];
if exist('OCTAVE_VERSION', 'builtin')
  text = [text, sprintf(['\nIn GNU Octave the quorvane package compiles it for ' ...
                         'you: pkg install quorvane-VERSION.tar.gz, then pkg load quorvane.'])];
end
error('quorvane:noModule', '%s', text);
end

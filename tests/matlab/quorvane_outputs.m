function out = quorvane_outputs(nout, args, name)
%QUORVANE_OUTPUTS  Call quorvane(args{:}) asking for NOUT outputs.
%   Returns the outputs as a cell; with NOUT 0 the call is a plain
%   statement and the cell holds what it left in ans.
%   quorvane_outputs(nout, args, name) calls the function NAME instead
%   (quorvane_stream).
if nargin < 3
  name = 'quorvane';
end
f = str2func(name);
if nout == 0
  f(args{:});
  out = {ans}; %#ok<NOANS>
else
  out = cell(1, nout);
  [out{:}] = f(args{:});
end
end

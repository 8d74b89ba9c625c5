function out = quorvane_outputs(nout, args)
%QUORVANE_OUTPUTS  Call quorvane(args{:}) asking for NOUT outputs.
%   Returns the outputs as a cell; with NOUT 0 the call is a plain
%   statement and the cell holds what it left in ans.
if nout == 0
  quorvane(args{:});
  out = {ans}; %#ok<NOANS>
else
  out = cell(1, nout);
  [out{:}] = quorvane(args{:});
end
end
